// MODEM.RA: an arbitrary modem configuration read after a valid CONFIG.RA; a
// short one fills only the start of the record, and reading never ends the
// door.

#include "door/session/bbs_config.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  fuzz::ResetSessionInScratch();
  RaConfig config;
  config.SetU16(ra_config::kConfigVersion, ra_config::kMinimumVersion);
  config.SetText(ra_config::kSystemPath, 60, fuzz::ScratchDir());
  fuzz::WriteScratchFile("CONFIG.RA", config.Bytes());
  fuzz::WriteScratchFile("MODEM.RA", std::span(data, size));
  if (fuzz::RunUntilHalt(ReadRaConfig)) fuzz::Finding("the door ended while reading MODEM.RA");
  const DoorSession& s = Session();
  if (!s.modemLoaded) fuzz::Finding("MODEM.RA was there but not read");
  s.modemConfig.breakOnPurge();
  s.modemConfig.errorFreeTag();
  return 0;
}
