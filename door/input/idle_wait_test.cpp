#include "door/input/idle_wait.h"

#include <gtest/gtest.h>

#include <optional>

#include "door/input/input_testing.h"
#include "door/input/session_clock.h"
#include "door/session/door_session.h"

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
  } cases[] = {
      {"the next minute", 1000, false, 0, true, -1, 92},
      {"the inactivity check, due after more than a minute", 0, false, 1000, true, -1, 93},
      {"a frozen clock waits for inactivity only", 1091, true, 5, true, -1, 1088},
      {"nothing to wait for", 0, true, 0, false, -1, std::nullopt},
      {"page 4's clock", 0, true, 0, false, 1090, 3},
      {"work overdue is due at once", 0, true, 2000, true, -1, 1},
  };
  DoorSession& s = Session();
  const InactivityHook inactivity = s.onInactivity;
  for (const Case& c : cases) {
    s.minuteTicks = c.minuteTicks;
    s.clockFrozen = c.frozen;
    s.idleTicks = static_cast<std::uint16_t>(100 + c.idleSinceCheck);
    s.idleTicksAtCheck = 100;
    s.onInactivity = c.inactivityHook ? inactivity : nullptr;
    s.exitInfo.setStatusPage(c.clockPage < 0 ? 1 : 4);
    Hooks().showStatusPage = NoStatusLine;
    s.statusClockShown = s.lastTickCount - c.clockPage;
    EXPECT_EQ(TicksUntilClockWork(), c.ticks) << c.what;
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
