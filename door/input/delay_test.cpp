#include "door/input/delay.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "door/input/input_testing.h"
#include "door/session/door_session.h"
#include "platform/clock.h"

namespace portix {
namespace {

using testing::InputTest;

// The system's clock, moved to another time of day, with every tick count
// that was read kept.
class ShiftedClock : public platform::Clock {
 public:
  explicit ShiftedClock(std::uint32_t startTicks) : system_(platform::CurrentClock()) {
    shift_ = (startTicks + platform::kTicksPerDay - system_.BiosTicks()) % platform::kTicksPerDay;
  }
  std::uint32_t BiosTicks() override {
    readings.push_back((system_.BiosTicks() + shift_) % platform::kTicksPerDay);
    return readings.back();
  }
  platform::DosDateTime Now() override { return system_.Now(); }
  std::int64_t MonotonicMs() override { return system_.MonotonicMs(); }

  // Ticks from the first reading to the last, across midnight too.
  std::uint32_t TicksSeen() const {
    if (readings.empty()) return 0;
    return (readings.back() + platform::kTicksPerDay - readings.front()) % platform::kTicksPerDay;
  }
  std::vector<std::uint32_t> readings;

 private:
  platform::Clock& system_;
  std::uint32_t shift_;
};

class DelayTest : public InputTest {
 protected:
  // Runs the delay on the system's time, starting at a tick count of the day.
  ShiftedClock& RealTimeFrom(std::uint32_t startTicks) {
    platform::SetCurrentClock(nullptr);
    shifted_ = std::make_unique<ShiftedClock>(startTicks);
    platform::SetCurrentClock(shifted_.get());
    Session().tickCountSeen = false;  // the clock starts afresh
    return *shifted_;
  }

 private:
  std::unique_ptr<ShiftedClock> shifted_;
};

TEST_F(DelayTest, WaitsWholeTicks) {
  ShiftedClock& clock = RealTimeFrom(platform::TicksAtTime(12, 0, 0, 0));
  for (std::uint32_t ms : {0u, 27u}) {
    DelayWithKeys(ms);
    EXPECT_EQ(clock.TicksSeen(), 0u) << ms;
  }
  clock.readings.clear();
  DelayWithKeys(28);
  EXPECT_GE(clock.TicksSeen(), 1u);
  clock.readings.clear();
  DelayWithKeys(200);
  EXPECT_GE(clock.TicksSeen(), 4u);
}

TEST_F(DelayTest, DelayAcrossMidnightEnds) {
  ShiftedClock& clock = RealTimeFrom(platform::kTicksPerDay - 2);
  DelayWithKeys(220);  // four ticks
  EXPECT_GE(clock.TicksSeen(), 4u);
  EXPECT_LT(clock.readings.back(), clock.readings.front());  // the count started again
}

TEST_F(DelayTest, KeysAreKeptNotTaken) {
  RealTimeFrom(platform::TicksAtTime(12, 0, 0, 0));
  CallerSends("k\x1B[A");
  SysopTypes("l");
  DelayWithKeys(60);
  EXPECT_EQ(Session().remoteKeys, std::string("k\0H", 3));
  EXPECT_EQ(Session().localKeys, "l");
}

}  // namespace
}  // namespace portix
