// ZONEPICK: the caller picks his current file or message area.

#include <iostream>
#include <string_view>
#include <vector>

#include "door/kit/door_startup.h"
#include "picker/picker_run.h"
#include "picker/program_options.h"
#include "platform/standard_options.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Answered before the kit starts: no BBS is needed, and nothing is logged.
  if (auto code = platform::AnswerStandardOption(words, "zonepick", zonepick::PickerUsage(), std::cout)) return *code;
  portix::InitDoorKit(argc > 0 ? argv[0] : "zonepick");
  zonepick::RunPicker(words);
}
