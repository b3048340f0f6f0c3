#include "door/input/session_clock.h"

#include "door/input/status_refresh.h"
#include "door/output/caller_port.h"
#include "door/output/output_hooks.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "door/session/status_page_requests.h"
#include "platform/clock.h"
#include "platform/halt.h"

namespace portix {

namespace {

// Below zero, a 16-bit count of minutes left wraps to a large number.
constexpr std::uint16_t kWrappedBelowZero = 60000;

bool minuteStepRunning = false;

void TakeOneMinute() {
  DoorSession& s = Session();
  s.minuteTicks = static_cast<std::uint16_t>(s.minuteTicks - kTicksPerMinute);
  const auto left = static_cast<std::uint16_t>(s.exitInfo.timeLimit() - 1);
  s.exitInfo.setTimeLimit(left);
  s.exitInfo.setElapsed(static_cast<std::int16_t>(s.exitInfo.elapsed() + 1));
  if (s.onTimeWarning != nullptr) s.onTimeWarning(left);
  if (Hooks().showStatusPage != nullptr) Hooks().showStatusPage(s.exitInfo.statusPage() + kForcedRedraw);
  // The sysop's time keys may have given time back while the warning was
  // written: what counts is the time left now.
  const std::uint16_t now = s.exitInfo.timeLimit();
  if (now == 0 || now > kWrappedBelowZero) platform::Halt(0);
}

}  // namespace

void UpdateTicks() {
  DoorSession& s = Session();
  const auto now = static_cast<std::int32_t>(platform::CurrentClock().BiosTicks());
  // The count starts again at 0 at midnight: the interval in which it went
  // back is lost, and counting goes on from the first look after it, even one
  // in tick 0.
  if (s.tickCountSeen && now > s.lastTickCount) {
    const auto delta = static_cast<std::uint16_t>(now - s.lastTickCount);
    s.idleTicks = static_cast<std::uint16_t>(s.idleTicks + delta);
    if (!s.clockFrozen) s.minuteTicks = static_cast<std::uint16_t>(s.minuteTicks + delta);
  }
  s.lastTickCount = now;
  s.tickCountSeen = true;
}

void EndOnCarrierLoss() {
  WriteLog("Carrier lost.");
  platform::Halt(0);
}

void SessionTick() {
  DoorSession& s = Session();
  if (platform::Halting()) return;  // the session is being handed back
  // A caller whose keys keep coming never lets the door wait, where signals
  // are otherwise seen: every step looks at them.
  platform::CheckSignals();
  UpdateTicks();
  if (!s.localMode && !CarrierPresent()) EndOnCarrierLoss();
  if (minuteStepRunning) return;
  minuteStepRunning = true;
  while (s.minuteTicks >= kTicksPerMinute) TakeOneMinute();
  minuteStepRunning = false;
  RefreshStatusFields();
}

void AdjustTime(std::int16_t minutes) {
  DoorSession& s = Session();
  const int step = minutes > 0 ? 1 : -1;
  for (int done = 0; done != minutes; done += step) {
    s.exitInfo.setTimeLimit(static_cast<std::uint16_t>(s.exitInfo.timeLimit() + step));
    s.exitInfo.setElapsed(static_cast<std::int16_t>(s.exitInfo.elapsed() - step));
    SessionTick();
  }
}

}  // namespace portix
