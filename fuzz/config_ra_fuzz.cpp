// CONFIG.RA: an arbitrary configuration file read at start-up; a short one
// fills only the start of the record. The directories and the log name the
// door makes of it must come out whole, and reading it never ends the door.

#include "door/session/bbs_config.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  fuzz::ResetSessionInScratch();
  fuzz::WriteScratchFile("CONFIG.RA", std::span(data, size));
  fuzz::WriteScratchFile("MODEM.RA", std::string(ModemConfig::kSize, '\0'));
  if (fuzz::RunUntilHalt([] {
        ReadRaConfig();
        LogFileName();
      })) {
    fuzz::Finding("the door ended while reading CONFIG.RA");
  }
  const DoorSession& s = Session();
  if (!s.configLoaded) fuzz::Finding("CONFIG.RA was there but not read");
  if (s.modemLoaded != (s.raConfig.configVersion() >= ra_config::kMinimumVersion)) {
    fuzz::Finding("MODEM.RA read for the wrong configuration version");
  }
  return 0;
}
