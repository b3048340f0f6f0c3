#include "door/input/idle_wait.h"

#include <gtest/gtest.h>

#include <optional>

#include "door/input/input_testing.h"
#include "door/input/key_input.h"
#include "door/input/session_clock.h"
#include "door/session/door_session.h"
#include "platform/clock.h"

namespace portix {
namespace {

using testing::InputTest;

void NoStatusLine(int) {}

class IdleWaitTest : public InputTest {};

TEST_F(IdleWaitTest, SleepsUntilTheClockNextHasWork) {
  struct Case {
    const char* what;
    std::uint16_t minuteTicks;
    bool frozen;
    std::uint16_t idleSinceCheck;
    bool inactivityHook;
    int clockPage;  // ticks since page 4's clock was drawn; -1: another page
    std::optional<std::uint32_t> ticks;
    std::optional<std::int32_t> lastTick = std::nullopt;  // the tick count of the last poll; empty: noon
    bool keyPolls = true;  // false: the wait for the rest of a caller's key sequence
  } cases[] = {
      {"the next minute", 1000, false, 0, true, -1, 92},
      {"the inactivity check, due after more than a minute", 0, false, 1000, true, -1, 93},
      {"a frozen clock waits for inactivity only", 1091, true, 5, true, -1, 1088},
      {"nothing to wait for", 0, true, 0, false, -1, std::nullopt},
      {"page 4's clock", 0, true, 0, false, 1090, 3},
      {"work overdue is due at once", 0, true, 2000, true, -1, 1},
      // The count starts again at midnight and the interval across it is
      // lost: looks every tick in the day's last second keep that short.
      {"the day's last second comes before the minute", 0, false, 0, true, -1, 12, platform::kTicksPerDay - 30},
      {"in the day's last second, every tick", 0, false, 0, true, -1, 1, platform::kTicksPerDay - 18},
      {"in the day's last tick, just after midnight", 0, false, 0, true, -1, 1, platform::kTicksPerDay - 1},
      {"nothing counted: midnight does not matter", 0, true, 0, false, -1, std::nullopt, platform::kTicksPerDay - 11},
      // Only the clock's step runs there: an inactivity check that is due
      // cannot be done and must not wake the wait every tick.
      {"inside a key's sequence the inactivity check is not waited for", 1000, false, 2000, true, -1, 92,
       std::nullopt, false},
  };
  DoorSession& s = Session();
  const InactivityHook inactivity = s.onInactivity;
  const std::int32_t noon = s.lastTickCount;
  for (const Case& c : cases) {
    s.lastTickCount = c.lastTick.value_or(noon);
    s.minuteTicks = c.minuteTicks;
    s.clockFrozen = c.frozen;
    s.idleTicks = static_cast<std::uint16_t>(100 + c.idleSinceCheck);
    s.idleTicksAtCheck = 100;
    s.onInactivity = c.inactivityHook ? inactivity : nullptr;
    s.exitInfo.setStatusPage(c.clockPage < 0 ? 1 : 4);
    Hooks().showStatusPage = NoStatusLine;
    s.statusClockShown = s.lastTickCount - c.clockPage;
    EXPECT_EQ(TicksUntilClockWork(c.keyPolls), c.ticks) << c.what;
  }
}

// A local door sleeps from one planned wake to the next (a remote one also
// looks at the line every second). A wait is measured from when it starts, a
// little after the look at the tick count it was planned from, which came
// anywhere in its tick, and it may end a little late. Whatever the phase, the
// sleep across midnight loses no more than a tick or two: the caller's minute
// ends about 60 s after it began.
TEST_F(IdleWaitTest, AnIdleDoorLosesATickOrTwoAtMidnight) {
  constexpr std::int64_t kPassMs = 2;  // from the look to the start of the wait
  constexpr std::int64_t kLateMs = 1;  // the wait ends this much after its time
  DoorSession& s = Session();
  s.onInactivity = nullptr;
  s.onTimeWarning = nullptr;
  for (int second : {20, 50}) {
    for (int phaseMs = 0; phaseMs < 55; phaseMs += 5) {
      clock.Set(platform::DosDateTime{2026, 12, 22, 2, 23, 59, static_cast<std::uint8_t>(second), 0});
      clock.AdvanceMs(phaseMs);
      s.exitInfo.setTimeLimit(2);
      s.minuteTicks = 0;
      s.tickCountSeen = false;
      KeyWaiting();  // the starting point
      const std::int64_t start = clock.MonotonicMs();
      while (s.exitInfo.timeLimit() == 2 && clock.MonotonicMs() - start < 90000) {
        const std::optional<std::uint32_t> ticks = TicksUntilClockWork();
        ASSERT_TRUE(ticks);
        clock.AdvanceMs(kPassMs + TicksToWaitMs(*ticks) + kLateMs);
        KeyWaiting();
      }
      const std::int64_t minuteMs = clock.MonotonicMs() - start;
      EXPECT_GE(minuteMs, 59980) << "23:59:" << second << " + " << phaseMs << " ms";
      EXPECT_LE(minuteMs, 59980 + 3 * 55) << "23:59:" << second << " + " << phaseMs << " ms";
    }
  }
}

TEST_F(IdleWaitTest, TicksAsMilliseconds) {
  EXPECT_EQ(TicksToWaitMs(0), 1);
  EXPECT_EQ(TicksToWaitMs(1), 56);       // 54.93 ms, rounded up, and one more
  EXPECT_EQ(TicksToWaitMs(18), 990);
  EXPECT_EQ(TicksToWaitMs(kTicksPerMinute), 59980);
}

}  // namespace
}  // namespace portix
