#pragma once
// The command interpreter the sysop's shell and "*C" name: COMSPEC as on DOS,
// else the user's SHELL, else /bin/sh (an empty variable counts as unset).

#include <string>

namespace portix {

std::string CommandInterpreter();

}  // namespace portix
