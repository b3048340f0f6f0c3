#pragma once
// The PC's clocks: the BIOS tick counter and the DOS date and time.
//
// BIOS ticks count from local midnight at 1193180/65536 ticks a second (about
// 18.2, 54.9 ms each) and restart at 0 at midnight; a day has kTicksPerDay.
// Everything that measures session time reads it through Clock, so tests can
// move time on by ticks instead of waiting (FakeClock).

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;  // 1573040

struct DosDateTime {
  std::uint16_t year = 1980;  // full year
  std::uint8_t month = 1;     // 1..12
  std::uint8_t day = 1;       // 1..31
  std::uint8_t dayOfWeek = 0; // 0 = Sunday
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint8_t hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Ticks since local midnight, 0 .. kTicksPerDay - 1.
  virtual std::uint32_t BiosTicks() = 0;
  // The local date and time.
  virtual DosDateTime Now() = 0;
  // Milliseconds on a monotonic scale, for measuring intervals. (The platform's
  // own waits use the system's monotonic clock, so they end under a fake clock.)
  virtual std::int64_t MonotonicMs() = 0;
};

// The clock the program uses: the system clock unless a test installed another.
Clock& CurrentClock();
// Installs clock (not owned) as the current clock; nullptr restores the system clock.
void SetCurrentClock(Clock* clock);

// Ticks in a number of milliseconds as the kit's delays count them: ticks of
// 55 ms, rounded to the nearest ((ms + 27) / 55; 27 ms is 0 ticks, 28 ms 1).
std::uint32_t MsToTicks(std::uint32_t ms);

// BIOS ticks of a time of day (rounded down; the last ticks of a day, after
// kTicksPerDay - 1, stay at kTicksPerDay - 1).
std::uint32_t TicksAtTime(int hour, int minute, int second, int hundredths);

// A clock that only moves when told. Ticks, the time of day and the monotonic
// milliseconds move together; time is kept in units of the PC timer's input
// clock (1/1193180 s), so a tick is exactly 65536 units and AdvanceTicks(n)
// moves BiosTicks by exactly n. Passing midnight moves the date on by a day and
// starts the ticks again at 0.
class FakeClock : public Clock {
 public:
  explicit FakeClock(DosDateTime start = DosDateTime{2026, 12, 22, 2, 12, 0, 0, 0});
  std::uint32_t BiosTicks() override;
  DosDateTime Now() override;
  std::int64_t MonotonicMs() override;

  void AdvanceTicks(std::uint32_t ticks);
  void AdvanceMs(std::int64_t ms);
  // Sets date and time of day (the monotonic scale does not move).
  void Set(const DosDateTime& now);

 private:
  void Advance(std::int64_t units);
  DosDateTime date_;           // year, month, day and day of the week
  std::int64_t unitsOfDay_ = 0;  // time since local midnight
  std::int64_t monotonicUnits_ = 0;
};

}  // namespace platform
