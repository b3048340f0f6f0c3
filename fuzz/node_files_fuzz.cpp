// The node files: an arbitrary PageStat.RA (or none) read for the paging
// state and whether a caller may page now, at any time of any day, and then
// replaced with a chosen state; and the node's activity file UserDoes.<n>
// written over an arbitrary old one with an arbitrary text and deleted. None
// of it may end the door. A replaced PageStat.RA holds the state and CR LF
// and reads back as that state; UserDoes.<n> holds the text cut to 70
// characters and CR LF on a multi-line system (and is left alone on another),
// and is gone after the delete.
//
// Input: from the end, the clock, the paging hours, the state to store, the
// node, the kind of system, where the node files lie, the activity text and
// the old UserDoes file; the rest is PageStat.RA (none when empty).

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "door/node/page_stat.h"
#include "door/node/user_does.h"
#include "door/session/door_session.h"
#include "door/session/ra_config.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/dos_file.h"

namespace {

std::string HourText(FuzzedDataProvider& input) {
  // Mostly times of day, now and then any five characters.
  if (input.ConsumeIntegralInRange(0, 7) == 0) return input.ConsumeBytesAsString(5);
  const int hour = input.ConsumeIntegralInRange(0, 23);
  const int minute = input.ConsumeIntegralInRange(0, 59);
  return (hour < 10 ? "0" : "") + std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  FuzzedDataProvider input(data, size);
  static platform::FakeClock clock;
  platform::SetCurrentClock(&clock);
  fuzz::ResetSessionInScratch();
  DoorSession& s = Session();

  platform::DosDateTime now;
  now.year = 2024;
  now.month = input.ConsumeIntegralInRange<std::uint8_t>(1, 12);
  now.day = input.ConsumeIntegralInRange<std::uint8_t>(1, 28);
  now.dayOfWeek = input.ConsumeIntegralInRange<std::uint8_t>(0, 6);
  now.hour = input.ConsumeIntegralInRange<std::uint8_t>(0, 23);
  now.minute = input.ConsumeIntegralInRange<std::uint8_t>(0, 59);
  now.second = input.ConsumeIntegralInRange<std::uint8_t>(0, 59);
  clock.Set(now);
  for (int day = 0; day < 7; ++day) {
    s.raConfig.SetText(ra_config::kPageStart + 6 * day, 5, HourText(input));
    s.raConfig.SetText(ra_config::kPageEnd + 6 * day, 5, HourText(input));
  }
  const auto stored = input.ConsumeIntegral<std::uint8_t>();
  s.nodeNumber = input.ConsumeIntegralInRange<std::uint8_t>(1, 255);
  s.raConfig.SetU8(ra_config::kMultiLine, input.ConsumeBool() ? 1 : 0);
  if (input.ConsumeBool()) s.raConfig.SetText(ra_config::kNodeFileDir, ra_config::kNodeFileDirMax, fuzz::ScratchDir());
  const std::string activity = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 120));
  const std::string oldActivity = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 200));
  const std::string pageStat = input.ConsumeRemainingBytesAsString();

  fuzz::RemoveScratchFile("PageStat.RA");
  if (!pageStat.empty()) fuzz::WriteScratchFile("PageStat.RA", pageStat);
  const std::string userDoesName = "UserDoes." + std::to_string(s.nodeNumber);
  fuzz::WriteScratchFile(userDoesName, oldActivity);

  std::uint8_t state = 0;
  bool allowed = false;
  std::uint8_t readBack = 0;
  if (fuzz::RunUntilHalt([&] {
        state = ReadPageStat();
        allowed = PagingAllowed();
        WritePageStat(stored);
        readBack = ReadPageStat();
      })) {
    fuzz::Finding("the paging files ended the door");
  }
  if (pageStat.empty() && state != kPageDuringHours) fuzz::Finding("no PageStat.RA, yet not the paging hours");
  if ((state == kPageNever && allowed) || (state == kPageAlways && !allowed)) {
    fuzz::Finding("paging allowed against the stored state");
  }
  if (fuzz::ReadScratchFile("PageStat.RA") != std::to_string(stored) + "\r\n" || readBack != stored) {
    fuzz::Finding("PageStat.RA does not hold the state stored");
  }

  const bool multiLine = s.raConfig.multiLine();
  if (fuzz::RunUntilHalt([&] { WriteUserDoes(activity); })) fuzz::Finding("writing UserDoes ended the door");
  const std::string expected = multiLine ? activity.substr(0, 70) + "\r\n" : oldActivity;
  if (fuzz::ReadScratchFile(userDoesName) != expected) fuzz::Finding("UserDoes does not hold the activity");
  if (fuzz::RunUntilHalt([] { DeleteUserDoes(); })) fuzz::Finding("deleting UserDoes ended the door");
  if (platform::FileExists(fuzz::ScratchDir() + userDoesName)) fuzz::Finding("UserDoes is still there");
  return 0;
}
