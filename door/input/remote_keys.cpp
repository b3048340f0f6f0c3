#include "door/input/remote_keys.h"

#include <array>
#include <string>

#include "door/input/idle_wait.h"
#include "door/input/key_limits.h"
#include "door/input/session_clock.h"
#include "door/output/caller_port.h"
#include "door/session/door_session.h"
#include "platform/wait.h"

namespace portix {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kScanCodeAsks = 255;
constexpr int kEscapeWaits = 10;
constexpr int kEscapeWaitMs = 10;

struct Translation {
  std::uint8_t from;
  std::uint8_t scanCode;
};

constexpr std::array<Translation, 7> kControlKeys{{
    {1, 115},    // Ctrl+A: Ctrl+Left
    {3, 81},     // Ctrl+C: PgDn
    {6, 116},    // Ctrl+F: Ctrl+Right
    {7, 83},     // Ctrl+G: Del
    {18, 73},    // Ctrl+R: PgUp
    {22, 82},    // Ctrl+V: Ins
    {127, 83},   // DEL: Del
}};

constexpr std::array<Translation, 6> kCursorKeys{{
    {'A', 72},  // Up
    {'B', 80},  // Down
    {'C', 77},  // Right
    {'D', 75},  // Left
    {'H', 71},  // Home
    {'K', 79},  // End
}};

template <std::size_t N>
std::optional<std::uint8_t> Lookup(const std::array<Translation, N>& table, std::uint8_t ch) {
  for (const Translation& t : table) {
    if (t.from == ch) return t.scanCode;
  }
  return std::nullopt;
}

void AppendExtended(std::string& keys, std::uint8_t scanCode) {
  keys += '\0';
  keys += static_cast<char>(scanCode);
}

// The character after an ESC, when it comes within about 100 ms.
std::optional<std::uint8_t> CharAfterEscape() {
  for (int wait = 0; wait < kEscapeWaits; ++wait) {
    if (CharReceived()) return ReceiveChar();
    const int fds[] = {PortInputFd()};
    platform::WaitReadable(fds, kEscapeWaitMs);
  }
  if (CharReceived()) return ReceiveChar();
  return std::nullopt;
}

// The third character of ESC [: no time limit, but the session goes on.
std::uint8_t CharOfSequence() {
  for (;;) {
    SessionTick();
    if (CharReceived()) return ReceiveChar();
    WaitForCallerOrClock();
  }
}

void TranslateEscape(std::string& keys) {
  const std::optional<std::uint8_t> second = CharAfterEscape();
  if (!second) {
    keys += static_cast<char>(kEsc);
    return;
  }
  if (*second != '[') {
    keys += static_cast<char>(kEsc);
    keys += static_cast<char>(*second);
    return;
  }
  const std::uint8_t final = CharOfSequence();
  if (auto scanCode = RemoteCursorKey(final)) {
    AppendExtended(keys, *scanCode);
  } else {
    keys += static_cast<char>(kEsc);
    keys += '[';
    keys += static_cast<char>(final);
  }
}

}  // namespace

std::optional<std::uint8_t> RemoteControlKey(std::uint8_t ch) { return Lookup(kControlKeys, ch); }

std::optional<std::uint8_t> RemoteCursorKey(std::uint8_t final) { return Lookup(kCursorKeys, final); }

void PollCallerLine() {
  DoorSession& s = Session();
  // The clock's step inside a sequence may write (a time warning), and output
  // polls the keys: that inner poll must not take the sequence's characters.
  static bool reading = false;
  if (reading || s.localMode || s.remoteKeys.size() >= kKeyBufferRoom || !CharReceived()) return;
  reading = true;
  struct Done {
    ~Done() { reading = false; }
  } done;
  const std::uint8_t ch = ReceiveChar();
  std::string& keys = s.remoteKeys;
  if (ch == 0) {
    for (int ask = 0; ask < kScanCodeAsks; ++ask) {
      if (CharReceived()) {
        AppendExtended(keys, ReceiveChar());
        return;
      }
    }
    return;
  }
  if (ch == kEsc) {
    TranslateEscape(keys);
    return;
  }
  if (auto scanCode = RemoteControlKey(ch)) {
    AppendExtended(keys, *scanCode);
  } else {
    keys += static_cast<char>(ch);
  }
}

}  // namespace portix
