// ZONEPICK: the caller picks his current file or message area.

#include <string_view>
#include <vector>

#include "door/kit/door_startup.h"
#include "picker/picker_run.h"

int main(int argc, char** argv) {
  portix::InitDoorKit(argc, argv);
  std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  zonepick::RunPicker(words);
}
