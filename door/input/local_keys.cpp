#include "door/input/local_keys.h"

#include <string>
#include <utility>

#include "door/input/key_limits.h"
#include "door/output/control_codes.h"
#include "door/output/output_hooks.h"
#include "door/output/screen_drawings.h"
#include "door/session/door_session.h"
#include "door/session/status_page_requests.h"
#include "platform/local_keyboard.h"

namespace portix {

namespace {

constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kF7 = 65;
constexpr std::uint8_t kF8 = 66;
constexpr std::uint8_t kF9 = 67;
constexpr std::uint8_t kF10 = 68;

bool hotKeyDrewOver = false;

HotKeyHandler HandlerFor(std::uint8_t scanCode) {
  return scanCode < kHotKeyCount ? Session().hotKeyTable[scanCode] : nullptr;
}

// The sysop's command writes text of its own: not stopped by the stop keys
// of the output it interrupts, nor read as part of a code that output left
// open, and with every code acting even in the middle of a node message.
void RunHotKey(HotKeyHandler handler) {
  DoorSession& s = Session();
  s.hotKeysEnabled = false;
  std::string savedStopKeys = std::exchange(s.stopKeys, std::string());
  const std::uint64_t drawings = ScreenDrawings();
  {
    const ControlCodeScope sysopsText(ActingCodes::Performed);
    handler();
  }
  if (ScreenDrawings() != drawings) hotKeyDrewOver = true;
  s.stopKeys = std::move(savedStopKeys);
  s.hotKeysEnabled = true;
}

}  // namespace

void HandleLocalExtendedKey(std::uint8_t scanCode) {
  DoorSession& s = Session();
  const bool statusKey = scanCode >= kF1 && scanCode <= kF10;
  const HotKeyHandler handler = HandlerFor(scanCode);
  if ((scanCode >= kF1 && scanCode <= kF7) || scanCode == kF10) {
    // status-page keys only
  } else if (handler != nullptr && s.hotKeysEnabled) {
    RunHotKey(handler);
  } else if ((scanCode == kF8 || scanCode == kF9) && handler == nullptr) {
    // nothing for the door
  } else {
    s.localKeys += '\0';
    s.localKeys += static_cast<char>(scanCode);
  }
  if (statusKey && !s.statusKeysLocked && Hooks().showStatusPage != nullptr) {
    Hooks().showStatusPage(scanCode - kF1 + 1 + kForcedRedraw);
  }
}

bool TakeHotKeyDrewOver() { return std::exchange(hotKeyDrewOver, false); }

void PollLocalKeyboard() {
  DoorSession& s = Session();
  if (s.localKeys.size() >= kKeyBufferRoom) return;
  const std::optional<platform::PcKey> key = platform::TakeLocalKey();
  if (!key) return;
  if (key->extended) {
    HandleLocalExtendedKey(key->code);
  } else {
    s.localKeys += static_cast<char>(key->code);
  }
}

}  // namespace portix
