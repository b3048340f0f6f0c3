#include "platform/clock.h"

#include <time.h>

namespace platform {
namespace {

constexpr std::int64_t kTimerHz = 1193180;      // the PC timer's input clock
constexpr std::int64_t kUnitsPerTick = 65536;   // the BIOS counts every 65536th
constexpr std::int64_t kUnitsPerDay = 86400 * kTimerHz;

std::uint32_t TicksOfDay(std::int64_t units) {
  const std::int64_t ticks = units / kUnitsPerTick;
  return ticks >= kTicksPerDay ? kTicksPerDay - 1 : static_cast<std::uint32_t>(ticks);
}

class SystemClock : public Clock {
 public:
  std::uint32_t BiosTicks() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // The wall clock's time of day, so a change of daylight saving time moves
    // the ticks as it moves the DOS clock.
    const std::int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + (local.tm_sec > 59 ? 59 : local.tm_sec);
    const std::int64_t micros = seconds * 1000000 + now.tv_nsec / 1000;
    return TicksOfDay(micros * kTimerHz / 1000000);
  }

  DosDateTime Now() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    DosDateTime result;
    result.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    result.month = static_cast<std::uint8_t>(local.tm_mon + 1);
    result.day = static_cast<std::uint8_t>(local.tm_mday);
    result.dayOfWeek = static_cast<std::uint8_t>(local.tm_wday);
    result.hour = static_cast<std::uint8_t>(local.tm_hour);
    result.minute = static_cast<std::uint8_t>(local.tm_min);
    result.second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);  // no leap second on DOS
    result.hundredths = static_cast<std::uint8_t>(now.tv_nsec / 10000000);
    return result;
  }

  std::int64_t MonotonicMs() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }
};

SystemClock systemClock;
Clock* currentClock = &systemClock;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[(month - 1) % 12];
}

void NextDay(DosDateTime& date) {
  date.dayOfWeek = static_cast<std::uint8_t>((date.dayOfWeek + 1) % 7);
  if (date.day < DaysInMonth(date.year, date.month)) {
    ++date.day;
    return;
  }
  date.day = 1;
  if (date.month < 12) {
    ++date.month;
    return;
  }
  date.month = 1;
  ++date.year;
}

}  // namespace

Clock& CurrentClock() { return *currentClock; }

void SetCurrentClock(Clock* clock) { currentClock = clock ? clock : &systemClock; }

std::uint32_t MsToTicks(std::uint32_t ms) { return static_cast<std::uint32_t>((static_cast<std::uint64_t>(ms) + 27) / 55); }

std::uint32_t TicksAtTime(int hour, int minute, int second, int hundredths) {
  const std::int64_t centis = ((hour * 60LL + minute) * 60 + second) * 100 + hundredths;
  return TicksOfDay(centis * kTimerHz / 100);
}

FakeClock::FakeClock(DosDateTime start) { Set(start); }

std::uint32_t FakeClock::BiosTicks() { return TicksOfDay(unitsOfDay_); }

DosDateTime FakeClock::Now() {
  DosDateTime now = date_;
  const std::int64_t centis = unitsOfDay_ * 100 / kTimerHz;
  now.hour = static_cast<std::uint8_t>(centis / 360000);
  now.minute = static_cast<std::uint8_t>(centis / 6000 % 60);
  now.second = static_cast<std::uint8_t>(centis / 100 % 60);
  now.hundredths = static_cast<std::uint8_t>(centis % 100);
  return now;
}

std::int64_t FakeClock::MonotonicMs() { return monotonicUnits_ * 1000 / kTimerHz; }

void FakeClock::AdvanceTicks(std::uint32_t ticks) { Advance(static_cast<std::int64_t>(ticks) * kUnitsPerTick); }

void FakeClock::AdvanceMs(std::int64_t ms) {
  if (ms > 0) Advance(ms * kTimerHz / 1000);
}

void FakeClock::Set(const DosDateTime& now) {
  date_ = now;
  // Rounded up, so that Now() gives back the time that was set.
  const std::int64_t centis = ((now.hour * 60LL + now.minute) * 60 + now.second) * 100 + now.hundredths;
  unitsOfDay_ = (centis * kTimerHz + 99) / 100;
}

void FakeClock::Advance(std::int64_t units) {
  monotonicUnits_ += units;
  unitsOfDay_ += units;
  while (unitsOfDay_ >= kUnitsPerDay) {
    unitsOfDay_ -= kUnitsPerDay;
    NextDay(date_);
  }
}

}  // namespace platform
