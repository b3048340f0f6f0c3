#include "door/input/session_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "door/input/input_testing.h"
#include "door/input/key_input.h"
#include "door/output/caller_port.h"
#include "door/session/door_session.h"
#include "platform/halt.h"
#include "platform/local_console.h"

namespace portix {
namespace {

using testing::InputTest;

std::string Warning(int minutes) {
  return "WARNING -- Time remaining: " + std::to_string(minutes) + " minutes!\a\r\n";
}

std::vector<int> warnings;
std::vector<int> statusRequests;
void RecordWarning(int minutesLeft) { warnings.push_back(minutesLeft); }
void RecordStatusRequest(int request) { statusRequests.push_back(request); }

class SessionClockTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Session().onInactivity = nullptr;  // nobody types here: only the clock speaks
    warnings.clear();
    statusRequests.clear();
  }
  // Starts the clock afresh at a time of day: the next poll only takes the
  // starting point.
  void StartAt(int hour, int minute, int second) {
    clock.Set(platform::DosDateTime{2026, 12, 22, 2, static_cast<std::uint8_t>(hour),
                                    static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(second), 0});
    Session().tickCountSeen = false;
    KeyWaiting();
  }
  std::uint16_t TimeLimit() const { return Session().exitInfo.timeLimit(); }
  std::int16_t Elapsed() const { return Session().exitInfo.elapsed(); }
};

TEST_F(SessionClockTest, MinuteOfTicksTakesAMinute) {
  clock.AdvanceTicks(kTicksPerMinute - 1);
  KeyWaiting();
  EXPECT_EQ(TimeLimit(), 60);
  clock.AdvanceTicks(1);
  KeyWaiting();
  EXPECT_EQ(TimeLimit(), 59);
  EXPECT_EQ(Elapsed(), 1);
  EXPECT_EQ(Session().minuteTicks, 0);
}

TEST_F(SessionClockTest, WarningsAtThreeTwoAndOneThenTheEnd) {
  Session().exitInfo.setTimeLimit(4);
  for (int left : {3, 2, 1}) {
    clock.AdvanceTicks(kTicksPerMinute);
    KeyWaiting();
    EXPECT_EQ(Received(), Warning(left));
  }
  clock.AdvanceTicks(kTicksPerMinute);
  KeepReading();
  EXPECT_EXIT(
      {
        platform::InstallExitProcedure(testing::ReportSessionAtExit);
        KeyWaiting();
      },
      ::testing::ExitedWithCode(0), "end timeLimit=0 elapsed=4 carrier=1");
  EXPECT_EQ(Received(), "Sorry, daily time limit exceeded -- call back tomorrow.\r\n");
  EXPECT_EQ(Log(), "");  // the end of the caller's time is not logged
}

TEST_F(SessionClockTest, LongGapIsCountedMinuteByMinute) {
  Session().exitInfo.setStatusPage(1);
  Session().onTimeWarning = RecordWarning;
  Hooks().showStatusPage = RecordStatusRequest;
  const std::uint16_t tenSeconds = 182;
  clock.AdvanceTicks(3 * kTicksPerMinute + tenSeconds);
  KeyWaiting();
  EXPECT_EQ(warnings, (std::vector<int>{59, 58, 57}));
  EXPECT_EQ(statusRequests, (std::vector<int>{11, 11, 11}));
  EXPECT_EQ(Session().minuteTicks, tenSeconds);
  EXPECT_EQ(Elapsed(), 3);
}

TEST_F(SessionClockTest, WarningsOfSeveralMinutesComeOutWhole) {
  // Each warning's output polls the keys, which runs the clock again.
  Session().exitInfo.setTimeLimit(4);
  clock.AdvanceTicks(3 * kTicksPerMinute);
  KeyWaiting();
  EXPECT_EQ(Received(), Warning(3) + Warning(2) + Warning(1));
}

TEST_F(SessionClockTest, IntervalAcrossMidnightCountsNothing) {
  StartAt(23, 59, 0);
  clock.AdvanceTicks(kTicksPerMinute + 100);  // to 00:00:05
  KeyWaiting();
  EXPECT_EQ(TimeLimit(), 60);
  EXPECT_EQ(Session().minuteTicks, 0);
  EXPECT_EQ(Session().idleTicks, 0);
  clock.AdvanceTicks(kTicksPerMinute);
  KeyWaiting();
  EXPECT_EQ(TimeLimit(), 59);
}

TEST_F(SessionClockTest, CountingGoesOnFromThePollInTheFirstTickAfterMidnight) {
  // Polls at 23:59:50, in the day's last tick, in tick 0 and 50.5 s later:
  // the minute is full about 60 s after the start, only the few milliseconds
  // across midnight are lost.
  Session().exitInfo.setTimeLimit(2);
  StartAt(23, 59, 50);
  clock.AdvanceMs(9990);
  KeyWaiting();
  ASSERT_EQ(clock.BiosTicks(), platform::kTicksPerDay - 1);
  clock.AdvanceMs(20);
  KeyWaiting();
  ASSERT_EQ(clock.BiosTicks(), 0u);
  clock.AdvanceMs(50500);
  KeyWaiting();
  EXPECT_EQ(TimeLimit(), 1);
  EXPECT_EQ(Received(), Warning(1));
}

void GiveFiveMinutesAtTheEnd(int minutesLeft) {
  if (minutesLeft == 0) AdjustTime(5);
}

TEST_F(SessionClockTest, TimeGivenBackDuringTheWarningKeepsTheSessionGoing) {
  // The sysop's time keys run while a warning is written (the output polls
  // the keys): the end of the time is decided after the warning.
  Session().exitInfo.setTimeLimit(1);
  Session().onTimeWarning = GiveFiveMinutesAtTheEnd;
  clock.AdvanceTicks(kTicksPerMinute);
  EXPECT_EXIT(
      {
        platform::InstallExitProcedure(testing::ReportSessionAtExit);
        KeyWaiting();
        std::fprintf(stderr, "still on with %u minutes\n", Session().exitInfo.timeLimit());
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(3), "still on with 5 minutes");
}

platform::FakeClock* waitingClock = nullptr;

TEST_F(SessionClockTest, TheClockRunsWhileOutputWaitsForTheLine) {
  // The caller takes no byte: the output waits for room on his line. His last
  // minute passes meanwhile (the hook moves the clock on first) and is taken
  // from him there, so the session ends with his time used up.
  setenv("PORTIX_STALL_SECONDS", "2", 1);
  OpenPort();  // the caller's line again, with that limit
  unsetenv("PORTIX_STALL_SECONDS");
  Session().exitInfo.setTimeLimit(1);
  waitingClock = &clock;
  Hooks().whileLineWaits = [] {
    waitingClock->AdvanceTicks(kTicksPerMinute);
    SessionTick();
  };
  EXPECT_EXIT(
      {
        platform::InstallExitProcedure(testing::ReportSessionAtExit);
        std::cout << std::string(4 << 20, 'x');
        std::cout.flush();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "end timeLimit=0 elapsed=1");
}

TEST_F(SessionClockTest, FrozenClockCountsIdleTimeOnly) {
  Session().clockFrozen = true;
  clock.AdvanceTicks(2 * kTicksPerMinute);
  KeyWaiting();
  EXPECT_EQ(TimeLimit(), 60);
  EXPECT_EQ(Session().minuteTicks, 0);
  EXPECT_EQ(Session().idleTicks, 2 * kTicksPerMinute);
}

TEST_F(SessionClockTest, AdjustTimeMovesOneMinuteAtATime) {
  Session().onTimeWarning = RecordWarning;
  Session().exitInfo.setTimeLimit(10);
  AdjustTime(2);
  EXPECT_EQ(TimeLimit(), 12);
  EXPECT_EQ(Elapsed(), -2);
  AdjustTime(-12);  // all of it: the door goes on
  EXPECT_EQ(TimeLimit(), 0);
  EXPECT_EQ(Elapsed(), 10);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SessionClockTest, LocalSessionHasNoCarrierWatch) {
  Session().localMode = true;
  CallerHangsUp();
  clock.AdvanceTicks(10);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(Log(), "");
}

// The status line's fields the clock keeps current. Row and column 1-based:
// the bar's lines are rows 24 and 25.
class StatusRefreshTest : public SessionClockTest {
 protected:
  void SetUp() override {
    SessionClockTest::SetUp();
    Hooks().showStatusPage = RecordStatusRequest;  // a status line is there
    platform::SetLocalTextAttr(0x1E);
  }
  static constexpr std::uint8_t kBarAttr = 0x70;     // 0 on 7
  static constexpr std::uint8_t kMarkerAttr = 0x87;  // 7 on 0, blinking
};

TEST_F(StatusRefreshTest, PageOneMinutesAndChatMarker) {
  DoorSession& s = Session();
  s.exitInfo.setStatusPage(1);
  KeyWaiting();
  EXPECT_EQ(ScreenText(23, 25, 10), "60 mins   ");
  EXPECT_EQ(ScreenAttr(23, 25), kBarAttr);
  EXPECT_EQ(ScreenText(57, 25, 12), std::string(12, ' '));

  s.exitInfo.SetU8(exit_info::kWantsChat, 1);
  s.exitInfo.setTimeLimit(7);
  KeyWaiting();
  EXPECT_EQ(ScreenText(23, 25, 10), "7 mins    ");
  EXPECT_EQ(ScreenText(57, 25, 12), "[WANTS CHAT]");
  EXPECT_EQ(ScreenAttr(57, 25), kMarkerAttr);

  s.exitInfo.SetU8(exit_info::kWantsChat, 0);
  s.exitInfo.setTimeLimit(120);
  KeyWaiting();
  EXPECT_EQ(ScreenText(23, 25, 10), "120 mins  ");
  EXPECT_EQ(ScreenText(57, 25, 12), "[WANTS CHAT]");  // left for the next full redraw
  EXPECT_EQ(platform::LocalTextAttr(), 0x1E);       // the door's colour is kept
}

TEST_F(StatusRefreshTest, PageFourClockOncePerMinuteAndAfterMidnight) {
  Session().exitInfo.setStatusPage(4);
  StartAt(23, 58, 0);
  EXPECT_EQ(ScreenText(68, 24, 12), "[Time:23:58]");
  platform::VideoMemory::Screen().Put(67, 23, ' ', 7);
  clock.AdvanceTicks(kTicksPerMinute);
  KeyWaiting();
  EXPECT_EQ(ScreenText(68, 24, 1), " ");  // a minute, not more: not redrawn
  clock.AdvanceTicks(1);
  KeyWaiting();
  EXPECT_EQ(ScreenText(68, 24, 12), "[Time:23:59]");
  EXPECT_EQ(ScreenAttr(68, 24), kBarAttr);

  platform::VideoMemory::Screen().Put(67, 23, ' ', 7);
  clock.AdvanceTicks(1100);  // past midnight
  KeyWaiting();
  EXPECT_EQ(ScreenText(68, 24, 12), "[Time:00:00]");
}

TEST_F(StatusRefreshTest, NothingIsDrawnWithoutAStatusLine) {
  Hooks().showStatusPage = nullptr;
  Session().exitInfo.setStatusPage(1);
  Session().exitInfo.setTimeLimit(33);
  KeyWaiting();
  EXPECT_EQ(ScreenText(1, 25, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace portix
