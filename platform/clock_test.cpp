#include "platform/clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ClockTest, TicksOfTimesOfDay) {
  struct Case {
    int hour, minute, second, hundredths;
    std::uint32_t ticks;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {0, 0, 0, 6, 1},       // 54.9 ms a tick
      {0, 1, 0, 0, 1092},    // the session minute
      {1, 0, 0, 0, 65543},   // 3600 * 18.2065
      {12, 0, 0, 0, 786520},
      {23, 59, 59, 99, kTicksPerDay - 1},  // the counter restarts just before midnight
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TicksAtTime(c.hour, c.minute, c.second, c.hundredths), c.ticks) << c.hour << ":" << c.minute;
  }
}

TEST(ClockTest, DelaysInTicks) {
  struct Case {
    std::uint32_t ms, ticks;
  } cases[] = {{0, 0}, {27, 0}, {28, 1}, {55, 1}, {82, 1}, {83, 2}, {1000, 18}, {60000, 1091}};
  for (const Case& c : cases) EXPECT_EQ(MsToTicks(c.ms), c.ticks) << c.ms;
}

TEST(ClockTest, FakeClockMovesTicksTimeAndMonotonicTogether) {
  FakeClock clock(DosDateTime{2026, 12, 22, 2, 12, 0, 0, 0});
  EXPECT_EQ(clock.BiosTicks(), TicksAtTime(12, 0, 0, 0));
  const std::uint32_t start = clock.BiosTicks();
  clock.AdvanceTicks(1092);
  EXPECT_EQ(clock.BiosTicks(), start + 1092);  // exact, no rounding drift
  EXPECT_EQ(clock.Now().minute, 0);            // 1092 ticks are 59.98 s
  EXPECT_EQ(clock.Now().second, 59);
  EXPECT_EQ(clock.MonotonicMs(), 59978);
  clock.AdvanceMs(1000);
  EXPECT_EQ(clock.Now().minute, 1);
  EXPECT_EQ(clock.MonotonicMs(), 60978);
  for (int i = 0; i < 1000; ++i) clock.AdvanceTicks(1);
  EXPECT_EQ(clock.BiosTicks(), start + 1092 + 18 + 1000);
}

TEST(ClockTest, FakeClockPassesMidnightAndMonthEnds) {
  struct Case {
    DosDateTime start;
    std::uint16_t year;
    std::uint8_t month, day, dayOfWeek;
  } cases[] = {
      {{2026, 12, 31, 4, 23, 59, 59, 0}, 2027, 1, 1, 5},
      {{2028, 2, 28, 1, 23, 59, 59, 0}, 2028, 2, 29, 2},  // leap year
      {{2027, 2, 28, 0, 23, 59, 59, 0}, 2027, 3, 1, 1},
      {{2026, 12, 26, 6, 23, 59, 59, 0}, 2026, 12, 27, 0},
  };
  for (const Case& c : cases) {
    FakeClock clock(c.start);
    const std::int64_t monotonic = clock.MonotonicMs();
    EXPECT_EQ(clock.Now().second, 59);
    EXPECT_GT(clock.BiosTicks(), kTicksPerDay - 20);
    clock.AdvanceMs(2000);
    const DosDateTime now = clock.Now();
    EXPECT_EQ(now.year, c.year);
    EXPECT_EQ(now.month, c.month);
    EXPECT_EQ(now.day, c.day);
    EXPECT_EQ(now.dayOfWeek, c.dayOfWeek);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.second, 1);
    EXPECT_LT(clock.BiosTicks(), 20u);  // restarted at 0
    EXPECT_EQ(clock.MonotonicMs(), monotonic + 2000);
  }
}

TEST(ClockTest, SetKeepsTheTimeItWasGiven) {
  FakeClock clock;
  for (int hundredths = 0; hundredths < 100; ++hundredths) {
    clock.Set(DosDateTime{2026, 1, 2, 5, 7, 8, 9, static_cast<std::uint8_t>(hundredths)});
    EXPECT_EQ(clock.Now().hundredths, hundredths);
    EXPECT_EQ(clock.Now().second, 9);
  }
}

TEST(ClockTest, CurrentClockIsReplaceable) {
  FakeClock fake;
  SetCurrentClock(&fake);
  EXPECT_EQ(&CurrentClock(), &fake);
  SetCurrentClock(nullptr);
  EXPECT_NE(&CurrentClock(), &fake);
}

TEST(ClockTest, SystemClockAgreesWithItself) {
  // Ticks and the time of day come from the same local time; the two readings
  // may differ by the time between the calls only (and not at all in day range).
  Clock& clock = CurrentClock();
  const DosDateTime now = clock.Now();
  const std::uint32_t ticks = clock.BiosTicks();
  EXPECT_LT(ticks, kTicksPerDay);
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  const std::uint32_t expected = TicksAtTime(now.hour, now.minute, now.second, now.hundredths);
  if (ticks >= expected) {  // not across midnight
    EXPECT_LT(ticks - expected, 1000u);
  }
  const std::int64_t before = clock.MonotonicMs();
  EXPECT_GE(clock.MonotonicMs(), before);
}

}  // namespace
}  // namespace platform
