#include "door/input/sysop_dialogs.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "door/input/status_bar.h"
#include "door/input/status_line.h"
#include "door/node/page_stat.h"
#include "door/session/bbs_config.h"
#include "door/session/door_session.h"
#include "door/session/status_page_requests.h"
#include "door/text/case.h"
#include "door/text/local_screen_write.h"
#include "door/text/numbers.h"
#include "door/text/padding.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/local_terminal.h"

namespace portix {

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEsc = 27;

// One of the keys in answers, read with the plain keyboard read once the
// question is on the sysop's screen.
char ReadAnswer(std::string_view answers, bool upperCase) {
  platform::RefreshLocalScreen();
  for (;;) {
    char key = static_cast<char>(platform::ReadLocalKeyChar());
    if (upperCase) key = UpCaseChar(key);
    if (key != '\0' && answers.find(key) != std::string_view::npos) return key;
  }
}

void WriteBarRow(int row, std::string_view text) {
  FastWrite(0, row, PadRightSpace(text, platform::kScreenColumns));
}

// The local text attribute as the status bar's while it lives.
class StatusColours {
 public:
  StatusColours() : saved_(platform::LocalTextAttr()) { platform::SetLocalTextAttr(StatusBarColour()); }
  ~StatusColours() { platform::SetLocalTextAttr(saved_); }
  StatusColours(const StatusColours&) = delete;
  StatusColours& operator=(const StatusColours&) = delete;

 private:
  std::uint8_t saved_;
};

void RedrawStatusPage() { ShowStatusPage(Session().exitInfo.statusPage() + kForcedRedraw); }

}  // namespace

void PagingOptions() {
  if (Session().statusKeysLocked) return;
  // (The DOS door silenced the PC speaker here; there is none to silence.)
  {
    StatusColours colours;
    WriteBarRow(kUpperBarRow, "Paging options: Paging Hours/Off/oN. (H/O/N)");
    WriteBarRow(kLowerBarRow, "");
  }
  constexpr std::string_view kStates = "HON";  // paging hours, off, on: states 1, 2, 3
  const char answer = ReadAnswer("\x1BHON", true);
  if (answer != kEsc) WritePageStat(static_cast<std::uint8_t>(kStates.find(answer) + 1));
  RedrawStatusPage();
}

void ChangeSecurity() {
  DoorSession& s = Session();
  if (s.statusKeysLocked) return;
  std::uint32_t value = s.exitInfo.security();
  char key;
  {
    StatusColours colours;
    WriteBarRow(kLowerBarRow, "");
    for (bool first = true;; first = false) {
      WriteBarRow(kUpperBarRow, "Enter new security: " + IntToText(static_cast<std::int32_t>(value)) + "_");
      key = ReadAnswer("\x08\x0D\x1B" "0123456789", false);
      if (first && key != kBackspace && key != kEnter) value = 0;
      if (key == kEnter || key == kEsc) break;
      if (key == kBackspace) {
        value /= 10;
      } else if (value * 10 + static_cast<std::uint32_t>(key - '0') <= 65535) {
        value = value * 10 + static_cast<std::uint32_t>(key - '0');
      }
    }
  }
  if (key == kEnter) ApplyLimits(static_cast<std::uint16_t>(value));
  RedrawStatusPage();
}

}  // namespace portix
