// DORINFO1.DEF: an arbitrary text file, of which the door takes the COM port
// from the fourth line. It never ends the door.

#include "door/session/door_session.h"
#include "door/session/drop_files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  fuzz::ResetSessionInScratch();
  fuzz::WriteScratchFile("DORINFO1.DEF", std::span(data, size));
  if (fuzz::RunUntilHalt(ReadDorInfo)) fuzz::Finding("the door ended while reading DORINFO1.DEF");
  if (!Session().dorInfoRead) fuzz::Finding("DORINFO1.DEF was there but not read");
  return 0;
}
