#include "door/input/inactivity.h"

#include <gtest/gtest.h>

#include "door/input/input_testing.h"
#include "door/input/key_input.h"
#include "door/input/session_clock.h"
#include "door/session/door_session.h"
#include "platform/halt.h"

namespace portix {
namespace {

using testing::InputTest;

class InactivityTest : public InputTest {
 protected:
  // A poll every tick for a number of ticks, as a waiting door makes them.
  void IdleFor(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      clock.AdvanceTicks(1);
      KeyWaiting();
    }
  }
};

TEST_F(InactivityTest, WarningAfterThreeMinutesThenDisconnect) {
  IdleFor(3 * kTicksPerMinute + 2);
  EXPECT_EQ(Received(), "");
  IdleFor(1);  // a little over three minutes
  EXPECT_EQ(Received(), "You are about to be disconnected for inactivity!\a\r\n");
  IdleFor(kTicksPerMinute);
  clock.AdvanceTicks(1);
  KeepReading();
  EXPECT_EXIT(
      {
        platform::InstallExitProcedure(testing::ReportSessionAtExit);
        KeyWaiting();
      },
      ::testing::ExitedWithCode(0), "carrier=0");  // DTR low: the line is dropped
  EXPECT_EQ(Received(), "* User Inactivity Timeout, Disconnecting *\a\r\n");
  EXPECT_NE(Log().find("Keyboard inactivity timeout. User disconnected.\r\n"), std::string::npos) << Log();
}

TEST_F(InactivityTest, KeyFromEitherSideStartsTheCountAgain) {
  IdleFor(2 * kTicksPerMinute + 100);
  CallerSends("x");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 'x');
  IdleFor(2 * kTicksPerMinute + 100);
  SysopTypes("y");
  EXPECT_TRUE(KeyWaiting());
  IdleFor(3 * kTicksPerMinute);  // the unread key keeps the count at zero
  EXPECT_EQ(GetKey(), 'y');
  IdleFor(3 * kTicksPerMinute + 2);
  EXPECT_EQ(Received(), "");
  IdleFor(1);
  EXPECT_EQ(Received(), "You are about to be disconnected for inactivity!\a\r\n");
}

TEST_F(InactivityTest, NoticeActsOnThreeAndFourMinutesOnly) {
  for (int minutes : {0, 1, 2, 5, 60}) {
    EXPECT_FALSE(InactivityNotice(minutes)) << minutes;
  }
  EXPECT_EQ(Received(), "");
}

}  // namespace
}  // namespace portix
