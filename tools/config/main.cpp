// zonepick-config FILE [name=value...]: shows or sets the door's ZONEPICK.CFG
// (tools/config/config_editor.h).

#include <iostream>
#include <string_view>
#include <vector>

#include "tools/config/config_editor.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return zonepick_config::RunConfigEditor(words, std::cout, std::cerr);
}
