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
  // Milliseconds on a monotonic scale; what waits compute their deadlines from.
  virtual std::int64_t MonotonicMs() = 0;
};

// The clock the program uses: the system clock unless a test installed another.
Clock& CurrentClock();
// Installs clock (not owned) as the current clock; nullptr restores the system clock.
void SetCurrentClock(Clock* clock);

// Whole ticks in a number of milliseconds, rounded up, as the kit's delays count.
std::uint32_t MsToTicks(std::uint32_t ms);

// BIOS ticks of a time of day.
std::uint32_t TicksAtTime(int hour, int minute, int second, int hundredths);

// A clock that only moves when told. Ticks and the time of day move together.
class FakeClock : public Clock {
 public:
  explicit FakeClock(DosDateTime start = DosDateTime{2026, 12, 22, 2, 12, 0, 0, 0});
  std::uint32_t BiosTicks() override;
  DosDateTime Now() override { return now_; }
  std::int64_t MonotonicMs() override { return monotonicMs_; }

  void AdvanceTicks(std::uint32_t ticks);
  void AdvanceMs(std::int64_t ms);
  void Set(const DosDateTime& now);

 private:
  DosDateTime now_;
  std::int64_t msOfDay_ = 0;  // local time of day in ms
  std::int64_t monotonicMs_ = 0;
};

}  // namespace platform
