#include "door/node/command_interpreter.h"

#include <cstdlib>

namespace portix {

std::string CommandInterpreter() {
  for (const char* variable : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "/bin/sh";
}

}  // namespace portix
