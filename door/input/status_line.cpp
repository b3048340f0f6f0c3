#include "door/input/status_line.h"

#include <algorithm>

#include "door/input/status_bar.h"
#include "door/input/status_pages.h"
#include "door/session/door_session.h"
#include "door/session/status_page_requests.h"
#include "door/text/local_screen_write.h"
#include "door/text/padding.h"
#include "platform/local_console.h"

namespace portix {

namespace {

// The rows (from 1) left to the door while the bar shows.
constexpr int kRowsAboveBar = 23;
constexpr int kNoBar = 10;
constexpr std::uint8_t kGreyOnBlack = 0x07;

// The door's output keeps above the bar; the cursor stays where it was, or
// moves up onto the last row left.
void FitWindow(int page) {
  platform::CursorPosition at = platform::LocalCursor();
  if (page == kNoBar) {
    platform::LocalSetWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
  } else {
    at.row = std::min(at.row, kRowsAboveBar);
    platform::LocalSetWindow(1, 1, platform::kScreenColumns, kRowsAboveBar);
  }
  platform::LocalGoto(at.column, at.row);
}

}  // namespace

void ShowStatusPage(int request) {
  DoorSession& s = Session();
  if (request == s.exitInfo.statusPage()) return;
  const int page = request > kForcedRedraw ? request - kForcedRedraw : request;
  if (page < 1 || page > kNoBar) return;

  const StatusPageLines lines = StatusPageText(page);
  const std::uint8_t saved = platform::LocalTextAttr();
  platform::SetLocalTextAttr(page == kNoBar ? kGreyOnBlack : StatusBarColour());
  if (page != kNoBar || s.exitInfo.statusPage() != kNoBar) {
    FastWrite(0, kUpperBarRow, PadRightSpace(lines.upper, platform::kScreenColumns));
    FastWrite(0, kLowerBarRow, PadRightSpace(lines.lower, platform::kScreenColumns));
  }
  if (page == 1 && s.exitInfo.U8(exit_info::kWantsChat) != 0) DrawChatMarker();
  platform::SetLocalTextAttr(saved);
  FitWindow(page);
  s.exitInfo.setStatusPage(static_cast<std::uint8_t>(page));
}

}  // namespace portix
