#include "door/input/remote_keys.h"

#include <algorithm>
#include <array>
#include <string>

#include "door/input/idle_wait.h"
#include "door/input/key_limits.h"
#include "door/input/session_clock.h"
#include "door/input/utf8_keys.h"
#include "door/output/caller_charset.h"
#include "door/output/caller_port.h"
#include "door/session/door_session.h"
#include "platform/wait.h"

namespace portix {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kScanCodeAsks = 255;
constexpr int kEscapeWaits = 10;
constexpr int kEscapeWaitMs = 10;
// The rest of a UTF-8 character: at most three bytes.
constexpr int kUtf8ContinuationReads = 3;

// The caller's UTF-8 character in progress, over polls.
Utf8KeyDecoder callerUtf8;

bool CallerTypesUtf8() { return CallerCharsetInUse() == CallerCharset::kUtf8; }

struct Translation {
  std::uint8_t from;
  std::uint8_t scanCode;
};

template <std::size_t N>
std::optional<std::uint8_t> Lookup(const std::array<Translation, N>& table, std::uint8_t ch) {
  for (const Translation& t : table) {
    if (t.from == ch) return t.scanCode;
  }
  return std::nullopt;
}

constexpr std::array<Translation, 7> kControlKeys{{
    {1, 115},    // Ctrl+A: Ctrl+Left
    {3, 81},     // Ctrl+C: PgDn
    {6, 116},    // Ctrl+F: Ctrl+Right
    {7, 83},     // Ctrl+G: Del
    {18, 73},    // Ctrl+R: PgUp
    {22, 82},    // Ctrl+V: Ins
    {127, 83},   // DEL: Del
}};

// PC scan codes of the keys a caller's terminal sends as sequences.
constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kF6 = 64;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;

// ESC [ final, without parameters.
constexpr std::array<Translation, 10> kCursorKeys{{
    {'A', kUp},
    {'B', kDown},
    {'C', kRight},
    {'D', kLeft},
    {'H', kHome},
    {'K', kEnd},
    {'F', kEnd},
    {'@', kIns},   // SyncTERM and other BBS terminals
    {'V', kPgUp},  // SyncTERM
    {'U', kPgDn},  // SyncTERM
}};

// The cursor keys, Home and End as xterm-like terminals send them: after
// ESC [ with a modifier (ESC [ 1;5C is Ctrl+Right), taken as the plain key,
// and after ESC O in application mode.
constexpr std::array<Translation, 6> kXtermCursorKeys{{
    {'A', kUp},
    {'B', kDown},
    {'C', kRight},
    {'D', kLeft},
    {'H', kHome},
    {'F', kEnd},
}};

// ESC O final: the cursor keys, Home, End and F1..F4 (P..S).
std::optional<std::uint8_t> ApplicationKey(std::uint8_t final) {
  if (final >= 'P' && final <= 'S') return static_cast<std::uint8_t>(kF1 + (final - 'P'));
  return Lookup(kXtermCursorKeys, final);
}

// A first parameter above every key's number: more digits change nothing.
constexpr unsigned kLargestParameter = 1000;

// ESC [ n ~: the editing and function keys of a VT220 keyboard.
std::optional<std::uint8_t> TildeKey(unsigned n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    default:
      break;
  }
  if (n >= 11 && n <= 15) return static_cast<std::uint8_t>(kF1 + (n - 11));
  if (n >= 17 && n <= 21) return static_cast<std::uint8_t>(kF6 + (n - 17));
  return std::nullopt;
}

bool IsParameterChar(std::uint8_t ch) { return (ch >= '0' && ch <= '9') || ch == ';'; }
bool IsFinalByte(std::uint8_t ch) { return ch >= 0x40 && ch <= 0x7E; }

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

// After ESC [: a cursor key, three characters, or a parameter sequence.
void TranslateControlSequence(std::string& keys) {
  std::uint8_t ch = CharOfSequence();
  if (!IsParameterChar(ch)) {
    if (auto scanCode = RemoteCursorKey(ch)) {
      AppendExtended(keys, *scanCode);
    } else {
      keys += static_cast<char>(kEsc);
      keys += '[';
      // A UTF-8 terminal's character is read whole, as the next key.
      if (ch >= 0x80 && CallerTypesUtf8()) {
        Session().remoteCharAhead = ch;
      } else {
        keys += static_cast<char>(ch);
      }
    }
    return;
  }
  unsigned first = 0;
  bool inFirst = true;
  for (; IsParameterChar(ch); ch = CharOfSequence()) {
    if (ch == ';') {
      inFirst = false;
    } else if (inFirst) {
      first = std::min(first * 10 + (ch - '0'), kLargestParameter);
    }
  }
  if (!IsFinalByte(ch)) {
    Session().remoteCharAhead = ch;
    return;
  }
  const std::optional<std::uint8_t> scanCode = ch == '~' ? TildeKey(first) : Lookup(kXtermCursorKeys, ch);
  if (scanCode) AppendExtended(keys, *scanCode);
}

void TranslateEscape(std::string& keys) {
  const std::optional<std::uint8_t> second = CharAfterEscape();
  if (!second) {
    keys += static_cast<char>(kEsc);
    return;
  }
  if (*second == '[') {
    TranslateControlSequence(keys);
    return;
  }
  if (*second == 'O') {
    if (const std::optional<std::uint8_t> third = CharAfterEscape()) {
      if (auto scanCode = ApplicationKey(*third)) {
        AppendExtended(keys, *scanCode);
        return;
      }
      Session().remoteCharAhead = *third;
    }
  }
  keys += static_cast<char>(kEsc);
  // Alt with a character of a UTF-8 terminal: ESC, then that character's key.
  if (*second >= 0x80 && CallerTypesUtf8()) {
    Session().remoteCharAhead = *second;
    return;
  }
  keys += static_cast<char>(*second);
}

// A byte 128..255 from a UTF-8 terminal, with the rest of its character as
// far as it has come: its key, or nothing.
void TranslateUtf8(std::uint8_t byte, std::string& keys) {
  std::optional<std::uint8_t> key = callerUtf8.Feed(byte);
  for (int read = 0; read < kUtf8ContinuationReads && callerUtf8.Open() && CharReceived(); ++read) {
    const std::uint8_t next = ReceiveChar();
    if (next < 0x80) {
      callerUtf8.Interrupt();
      Session().remoteCharAhead = next;
      break;
    }
    key = callerUtf8.Feed(next);
  }
  if (key) keys += static_cast<char>(*key);
}

// One character from the caller, with what it takes from the line after it.
void TranslateKey(std::uint8_t ch, std::string& keys) {
  if (CallerTypesUtf8()) {
    if (ch >= 0x80) {
      TranslateUtf8(ch, keys);
      return;
    }
    callerUtf8.Interrupt();
  }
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

}  // namespace

void ResetCallerUtf8() { callerUtf8.Interrupt(); }

std::optional<std::uint8_t> RemoteControlKey(std::uint8_t ch) { return Lookup(kControlKeys, ch); }

std::optional<std::uint8_t> RemoteCursorKey(std::uint8_t final) { return Lookup(kCursorKeys, final); }

void PollCallerLine() {
  DoorSession& s = Session();
  // The clock's step inside a sequence may write (a time warning), and output
  // polls the keys: that inner poll must not take the sequence's characters.
  static bool reading = false;
  if (reading || s.localMode || s.remoteKeys.size() >= kKeyBufferRoom) return;
  // The session step of the same poll has just looked at the line for its
  // carrier watch, and taken in what the caller sent.
  if (!s.remoteCharAhead && !CharReceivedAtLastLook()) return;
  reading = true;
  struct Done {
    ~Done() { reading = false; }
  } done;
  std::string& keys = s.remoteKeys;
  const std::size_t before = keys.size();
  // A character read ahead is no longer waiting in the line, so an idle wait
  // would not wake for it: while a sequence that stood for no key left one,
  // the poll goes on with it.
  do {
    std::uint8_t ch = 0;
    if (s.remoteCharAhead) {
      ch = *s.remoteCharAhead;
      s.remoteCharAhead.reset();
    } else {
      ch = ReceiveChar();
    }
    TranslateKey(ch, keys);
  } while (keys.size() == before && s.remoteCharAhead);
}

}  // namespace portix
