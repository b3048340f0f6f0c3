#include "door/input/status_refresh.h"

#include "door/input/session_clock.h"
#include "door/input/status_bar.h"
#include "door/output/output_hooks.h"
#include "door/session/door_session.h"
#include "door/text/date_time.h"
#include "door/text/local_screen_write.h"
#include "door/text/numbers.h"
#include "door/text/padding.h"
#include "platform/local_console.h"

namespace portix {

namespace {

// FastWrite columns (from 0) of the two fields.
constexpr int kMinutesColumn = 22;
constexpr int kClockColumn = 67;

void DrawMinutes() {
  DoorSession& s = Session();
  const bool wantsChat = s.exitInfo.U8(exit_info::kWantsChat) != 0;
  platform::SetLocalTextAttr(StatusBarColour());
  FastWrite(kMinutesColumn, kLowerBarRow, StatusMinutesText(s.exitInfo.timeLimit()));
  if (wantsChat) DrawChatMarker();
  s.statusTimeShown = s.exitInfo.timeLimit();
  s.statusChatShown = wantsChat;
}

void DrawClock() {
  DoorSession& s = Session();
  platform::SetLocalTextAttr(StatusBarColour());
  s.statusClockShown = s.lastTickCount;
  FastWrite(kClockColumn, kUpperBarRow, StatusClockText());
}

}  // namespace

std::string StatusMinutesText(std::uint16_t timeLimit) { return PadRightSpace(IntToText(timeLimit) + " mins ", 10); }

std::string StatusClockText() { return "[Time:" + TimeText(false, false) + "]"; }

void RefreshStatusFields() {
  DoorSession& s = Session();
  if (Hooks().showStatusPage == nullptr) return;
  const std::uint8_t page = s.exitInfo.statusPage();
  const bool wantsChat = s.exitInfo.U8(exit_info::kWantsChat) != 0;
  const bool minutesStale = page == 1 && (s.exitInfo.timeLimit() != s.statusTimeShown || wantsChat != s.statusChatShown);
  const bool clockStale = page == 4 && (s.lastTickCount < s.statusClockShown ||
                                        s.lastTickCount > s.statusClockShown + kTicksPerMinute);
  if (!minutesStale && !clockStale) return;
  const std::uint8_t saved = platform::LocalTextAttr();
  if (minutesStale) DrawMinutes();
  if (clockStale) DrawClock();
  platform::SetLocalTextAttr(saved);
}

}  // namespace portix
