#include "door/input/key_input.h"

#include <utility>

#include "door/input/idle_wait.h"
#include "door/input/inactivity.h"
#include "door/input/local_keys.h"
#include "door/input/remote_keys.h"
#include "door/input/session_clock.h"
#include "door/output/screen_drawings.h"

#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "door/session/startup_message.h"
#include "platform/halt.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/local_terminal.h"

namespace portix {

namespace {

bool screenDrawnOver = false;

// Takes the next character by the source rule.
std::uint8_t TakeKey() {
  DoorSession& s = Session();
  if ((s.remotePairPending && !s.remoteKeys.empty()) || s.localKeys.empty()) {
    const auto ch = static_cast<std::uint8_t>(s.remoteKeys.front());
    s.remoteKeys.erase(0, 1);
    s.remotePairPending = ch == 0 && !s.remoteKeys.empty();
    s.lastKeyLocal = false;
    return ch;
  }
  const auto ch = static_cast<std::uint8_t>(s.localKeys.front());
  s.localKeys.erase(0, 1);
  s.lastKeyLocal = true;
  return ch;
}

// A local session's keys all come from the sysop's terminal or the keys
// FIFO: without either, a wait for a key would last until the inactivity
// rule ends the session minutes later.
void EndWhenNoKeyCanCome() {
  if (!Session().localMode || platform::LocalKeySourcePresent()) return;
  WriteLog(kNoLocalKeyboardText);
  if (platform::LocalCursor().column != 1) ShowLine("");
  ShowFatalLine(kNoLocalKeyboardText);
  platform::Halt(0);
}

}  // namespace

bool SessionWatched() {
  const DoorSession& s = Session();
  return s.started && s.sessionWatched && !platform::Halting();
}

bool KeyWaiting() {
  DoorSession& s = Session();
  if (!SessionWatched()) return platform::LocalKeyPressed();
  // A poll draws only what the door did not ask for.
  const std::uint64_t drawings = ScreenDrawings();
  SessionTick();
  PollLocalKeyboard();
  PollCallerLine();
  const bool waiting = KeyTakenIn();
  if (waiting) {
    s.idleTicks = 0;
    s.idleTicksAtCheck = 0;
  }
  CheckInactivity();
  if (ScreenDrawings() != drawings) screenDrawnOver = true;
  return waiting;
}

bool TakeScreenDrawnOver() { return std::exchange(screenDrawnOver, false); }

std::uint8_t GetKey() {
  if (!SessionWatched()) return platform::ReadLocalKeyChar();
  while (!KeyWaiting()) {
    EndWhenNoKeyCanCome();
    WaitForKeysOrClock();
  }
  return TakeKey();
}

bool KeyTakenIn() {
  const DoorSession& s = Session();
  return !s.localKeys.empty() || !s.remoteKeys.empty();
}

std::uint8_t TakeKeyTakenIn() { return TakeKey(); }

std::uint8_t GetKeyFrom(std::string_view allowed) {
  for (;;) {
    const std::uint8_t ch = GetKey();
    if (ch == 0) GetKey();  // the scan code: the key counts as NUL
    if (allowed.find(static_cast<char>(ch)) != std::string_view::npos) return ch;
  }
}

void PutBackKey(std::uint8_t key) {
  DoorSession& s = Session();
  std::string& keys = s.lastKeyLocal ? s.localKeys : s.remoteKeys;
  keys.insert(keys.begin(), static_cast<char>(key));
}

}  // namespace portix
