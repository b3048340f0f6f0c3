// ZONEPICK.CFG: an arbitrary configuration file. A file shorter than the
// record is unreadable; a usable one keeps the list and its page indicator on
// the 80 x 25 screen.

#include "fuzz/fuzz_support.h"
#include "picker/picker_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zonepick;
  portix::fuzz::WriteScratchFile("ZONEPICK.CFG", std::span(data, size));
  std::optional<PickerConfig> config;
  if (portix::fuzz::RunUntilHalt([&] { config = ReadPickerConfig(portix::fuzz::ScratchDir() + "ZONEPICK.CFG"); })) {
    portix::fuzz::Finding("reading ZONEPICK.CFG ended the door");
  }
  if (config.has_value() != (size >= PickerConfig::kSize)) portix::fuzz::Finding("ZONEPICK.CFG read wrongly");
  if (config && config->IsUsable()) {
    const int lastColumn = config->listColumn() + config->columnWidth();
    const int indicatorRow = config->listRow() + config->rowsPerPage() + 1;
    if (config->rowsPerPage() < 1 || lastColumn > 80 || indicatorRow > 25) {
      portix::fuzz::Finding("a usable ZONEPICK.CFG leaves the screen");
    }
  }
  return 0;
}
