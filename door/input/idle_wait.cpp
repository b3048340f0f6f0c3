#include "door/input/idle_wait.h"

#include <algorithm>
#include <array>

#include "door/input/key_limits.h"
#include "door/input/session_clock.h"
#include "door/output/caller_port.h"
#include "door/output/output_hooks.h"
#include "door/session/door_session.h"
#include "door/text/local_screen_write.h"
#include "platform/clock.h"
#include "platform/local_keyboard.h"
#include "platform/local_terminal.h"
#include "platform/wait.h"

namespace portix {

namespace {

// A serial line's carrier drop does not wake poll(), nor does a hang-up of a
// line the wait does not watch (the caller's keys fill their buffer): look
// again this often.
constexpr int kCarrierLookMs = 1000;
// Output the line could not take at once is written at the next look: while
// some is on its way, look this often.
constexpr int kOutputLookMs = 50;
constexpr std::int64_t kLongestWaitMs = 24LL * 60 * 60 * 1000;
// The last second of the day, in which an idle door looks every tick.
constexpr std::int64_t kDayEndTicks = 18;

// keyPolls: the caller polls the keys after the pass (the keyboard is watched
// and the inactivity check will run); otherwise only the clock's step runs.
void IdlePass(std::optional<std::uint32_t> maxTicks, bool keyPolls) {
  const DoorSession& s = Session();
  platform::RefreshLocalScreen();
  ReleaseTimeSlice();

  const bool remote = !s.localMode;
  const bool lineRoom = remote && s.remoteKeys.size() < kKeyBufferRoom;
  const bool keyboardRoom = keyPolls && s.localKeys.size() < kKeyBufferRoom;
  // One look at the line also writes what output it can take now.
  const std::uint16_t lineStatus = remote ? PortStatus() : 0;
  // A line known to be gone gives no event to wake for (DTR dropped on a line
  // without modem signals, a pseudo-terminal the caller is still on): the
  // carrier watch of the poll that follows ends the door.
  if (remote && (lineStatus & kStatusCarrier) == 0) return;
  // Bytes the line or the keyboard already took in do not wake poll().
  if (lineRoom && (lineStatus & kStatusDataReady) != 0) return;
  if (keyboardRoom && platform::LocalKeyPressed()) return;

  std::optional<std::uint32_t> ticks = TicksUntilClockWork(keyPolls);
  if (maxTicks) ticks = ticks ? std::min(*ticks, *maxTicks) : *maxTicks;
  int timeoutMs = ticks ? TicksToWaitMs(*ticks) : -1;
  if (remote) {
    const bool sending = (lineStatus & (kStatusCarrier | kStatusTransmitEmpty)) == kStatusCarrier;
    // A line whose hang-up wakes the wait, watched by it, needs no look in
    // between: an idle door then sleeps until its clock has work.
    const bool hangUpWakes = lineRoom && HangUpWakesWait();
    if (sending || !hangUpWakes) {
      const int lookMs = sending ? kOutputLookMs : kCarrierLookMs;
      timeoutMs = timeoutMs < 0 ? lookMs : std::min(timeoutMs, lookMs);
    }
  }

  const std::array<int, 3> fds = {
      lineRoom ? PortInputFd() : -1,
      keyboardRoom ? platform::LocalTerminalInputFd() : -1,
      keyboardRoom ? platform::LocalKeysFifoFd() : -1,
  };
  platform::WaitReadable(fds, timeoutMs);
}

}  // namespace

std::optional<std::uint32_t> TicksUntilClockWork(bool keyPolls) {
  const DoorSession& s = Session();
  std::optional<std::uint32_t> ticks;
  auto consider = [&ticks](std::int64_t due) {
    const auto value = static_cast<std::uint32_t>(std::max<std::int64_t>(due, 1));
    ticks = ticks ? std::min(*ticks, value) : value;
  };
  if (!s.clockFrozen) consider(static_cast<std::int64_t>(kTicksPerMinute) - s.minuteTicks);
  if (keyPolls && s.onInactivity != nullptr) {
    const auto since = static_cast<std::uint16_t>(s.idleTicks - s.idleTicksAtCheck);
    consider(static_cast<std::int64_t>(kTicksPerMinute) + 1 - since);
  }
  if (s.exitInfo.statusPage() == 4 && Hooks().showStatusPage != nullptr) {
    consider(static_cast<std::int64_t>(s.statusClockShown) + kTicksPerMinute + 1 - s.lastTickCount);
  }
  // The tick count starts again at midnight, and the clock drops the interval
  // in which it went back. A door that slept through midnight would lose all
  // of its sleep; looking every tick near the end of the day loses a tick or
  // two, as a door that never stops polling does, and page 4's clock shows
  // the new day at once. A wait cannot be aimed at the day's last tick: it
  // counts from when it starts, up to a tick after the look it was planned
  // from, and may end late, so it would often end past midnight. It is aimed
  // at a second before.
  if (ticks) {
    constexpr std::int64_t kLastTicksOfDay = platform::kTicksPerDay - kDayEndTicks;
    consider(s.lastTickCount < kLastTicksOfDay ? kLastTicksOfDay - s.lastTickCount : 1);
  }
  return ticks;
}

int TicksToWaitMs(std::uint32_t ticks) {
  // A tick is 65536 periods of the PC timer's 1193180 Hz input clock.
  const std::int64_t ms = (static_cast<std::int64_t>(ticks) * 65536 * 1000 + 1193179) / 1193180 + 1;
  return static_cast<int>(std::min(ms, kLongestWaitMs));
}

void WaitForKeysOrClock(std::optional<std::uint32_t> maxTicks) { IdlePass(maxTicks, true); }

void WaitForCallerOrClock() { IdlePass(std::nullopt, false); }

}  // namespace portix
