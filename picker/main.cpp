// ZONEPICK: the caller picks his current file or message area.

#include <iostream>
#include <string_view>
#include <vector>

#include "door/kit/door_startup.h"
#include "picker/picker_run.h"
#include "picker/program_options.h"
#include "platform/standard_options.h"

int main(int argc, char** argv) {
  // Answered before the kit starts: no BBS is needed, and nothing is logged.
  const std::vector<std::string_view> given(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (auto code = platform::AnswerStandardOption(given, "zonepick", zonepick::PickerUsage(), std::cout)) return *code;
  // The kit takes its own words (-D PATH) off the front.
  portix::InitDoorKit(argc, argv);
  const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  zonepick::RunPicker(words);
}
