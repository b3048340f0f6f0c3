#include "door/input/delay.h"

#include "door/input/idle_wait.h"
#include "door/input/key_input.h"
#include "platform/clock.h"
#include "platform/local_terminal.h"
#include "platform/wait.h"

namespace portix {

namespace {

// Ticks from one reading of the counter to the next, across midnight too.
std::uint32_t TicksBetween(std::uint32_t earlier, std::uint32_t later) {
  return later >= earlier ? later - earlier : later + platform::kTicksPerDay - earlier;
}

}  // namespace

void DelayWithKeys(std::uint32_t ms) {
  if (!SessionWatched()) {
    platform::RefreshLocalScreen();
    platform::DelayMs(static_cast<int>(ms));
    return;
  }
  const std::uint32_t ticks = platform::MsToTicks(ms);
  std::uint32_t passed = 0;
  std::uint32_t last = platform::CurrentClock().BiosTicks();
  while (passed < ticks) {
    KeyWaiting();
    const std::uint32_t now = platform::CurrentClock().BiosTicks();
    passed += TicksBetween(last, now);
    last = now;
    if (passed < ticks) WaitForKeysOrClock(ticks - passed);
  }
}

}  // namespace portix
