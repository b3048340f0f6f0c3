// LIMITS.RA: an arbitrary table of limits applied when the caller's security
// level changes, for levels around each entry's and at both ends, at local
// and remote speeds. A table that ends inside an entry is a damaged file and
// ends the door with run-time error 100; a whole one never ends it, and the
// caller always keeps at least a minute and gets the new level.

#include <array>
#include <set>

#include "door/session/bbs_config.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  fuzz::ResetSessionInScratch();
  fuzz::WriteScratchFile("LIMITS.RA", std::span(data, size));

  std::set<std::uint16_t> levels = {0, 1, 65535};
  LimitsEntry entry;
  for (std::size_t at = 0; at + LimitsEntry::kSize <= size && levels.size() < 16; at += LimitsEntry::kSize) {
    std::copy_n(data + at, LimitsEntry::kSize, entry.Bytes().begin());
    levels.insert(entry.security());
    levels.insert(static_cast<std::uint16_t>(entry.security() - 1));
  }
  constexpr std::array<std::uint16_t, 4> kSpeeds = {0, 2400, 19200, 33600};
  const bool damaged = size % LimitsEntry::kSize != 0;
  DoorSession& s = Session();
  std::size_t turn = 0;
  for (const std::uint16_t level : levels) {
    s.exitInfo.SetU16(exit_info::kBaudRate, kSpeeds[turn % kSpeeds.size()]);
    s.exitInfo.setElapsed(static_cast<std::int16_t>(turn * 37));
    ++turn;
    const std::optional<int> halted = fuzz::RunUntilHalt([level] { ApplyLimits(level); });
    if (halted) {
      if (!damaged || *halted != platform::kDiskReadError) fuzz::Finding("LIMITS.RA ended the door wrongly");
      return 0;
    }
    if (damaged) fuzz::Finding("a damaged LIMITS.RA was taken as whole");
    if (s.exitInfo.security() != level) fuzz::Finding("the caller did not get the new level");
    if (s.exitInfo.timeLimit() == 0) fuzz::Finding("the caller was left without time");
  }
  return 0;
}
