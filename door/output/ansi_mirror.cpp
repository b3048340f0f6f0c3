#include "door/output/ansi_mirror.h"

#include <array>

#include "door/output/terminal_encoding.h"
#include "door/output/terminal_state.h"
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace portix {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kMaxParams = 100;

bool ansiState = false;
bool bracketSeen = false;     // the sequence in progress has had its "["
bool privateSequence = false;  // ... and a private marker after it
std::array<int, kMaxParams + 1> ansiParams{};  // 1-based
int paramCount = 0;                            // may pass kMaxParams; the rest is ignored
platform::CursorPosition savedCursor{0, 0};  // restoring before any save goes nowhere

int Param(int number) { return number <= kMaxParams ? ansiParams[number] : 0; }

// A count for a move or a line operation: parameter 1, or 1 without parameters.
int CountParam() { return paramCount == 0 ? 1 : Param(1); }

void ShiftLineRight() {
  const platform::CursorPosition at = platform::LocalCursor();
  platform::VideoMemory& screen = platform::VideoMemory::Screen();
  const int row = at.row - 1;
  for (int column = 79; column >= at.column; --column) {
    screen.Put(column, row, screen.Char(column - 1, row), screen.Attr(column - 1, row));
  }
}

std::uint8_t ApplyColour(std::uint8_t attr, int p) {
  switch (p) {
    case 0: return 0x07;
    case 1: return attr | 0x08;
    case 2: case 22: return attr & 0xF7;
    case 4: return (attr & 0x70) | 0x01;
    case 5: return attr | 0x80;
    case 7: return 0x70;
    case 8: return 0x00;
    case 24: return (attr & 0x70) | 0x07;
    case 25: return (attr & 0x70) | (RemoteAttr() & 0x0F);
    case 27: return 0x07;
    default:
      if (p >= 30 && p <= 37) return (attr & 0xF8) | kAnsiColourMap[p - 30];
      if (p >= 40 && p <= 47) return (attr & 0x8F) | (kAnsiColourMap[p - 40] << 4);
      return attr;
  }
}

void Perform(std::uint8_t ch) {
  const platform::CursorPosition at = platform::LocalCursor();
  switch (ch) {
    case 'H':
    case 'f': {
      const int row = Param(1) == 0 ? 1 : Param(1);
      const int column = Param(2) == 0 ? 1 : Param(2);
      platform::LocalGoto(column, row);
      break;
    }
    case 'A':
      if (CountParam() < at.row) platform::LocalGoto(at.column, at.row - CountParam());
      break;
    case 'B':
      platform::LocalGoto(at.column, at.row + CountParam());
      break;
    case 'C':
      platform::LocalGoto(at.column + CountParam(), at.row);
      break;
    case 'D':
      if (CountParam() < at.column) platform::LocalGoto(at.column - CountParam(), at.row);
      break;
    case 'J':
      if (Param(1) == 2) platform::LocalClearWindow();
      break;
    case 'K':
      platform::LocalClearEol();
      break;
    case 'L':
    case 'M':
      for (int i = 0, n = CountParam(); i < n; ++i) {
        if (ch == 'L') {
          platform::LocalInsertLine();
        } else {
          platform::LocalDeleteLine();
        }
      }
      break;
    case 'm': {
      if (paramCount == 0) paramCount = 1;
      std::uint8_t attr = CurrentAttr();
      for (int i = 1; i <= paramCount && i <= kMaxParams; ++i) attr = ApplyColour(attr, ansiParams[i]);
      SetCurrentAttr(attr);
      SetRemoteAttr(attr);
      break;
    }
    case 's':
      savedCursor = at;
      break;
    case 'u':
      platform::LocalGoto(savedCursor.column, savedCursor.row);
      break;
    default:
      break;
  }
}

}  // namespace

void AnsiMirror(std::uint8_t ch) {
  if (ch == kEsc) {
    ansiState = true;
    bracketSeen = false;
    privateSequence = false;
    return;
  }
  if (!ansiState) {
    if (InsertMode() && ch != 7 && ch != 8 && ch != 9 && ch != 10 && ch != 13) ShiftLineRight();
    platform::LocalWrite(ch);
    return;
  }
  if (ch == '[') {
    paramCount = 0;
    ansiParams.fill(0);
    bracketSeen = true;
    return;
  }
  // ESC [ ? 25 l and the like: modes of the caller's terminal, nothing on the
  // local screen. Without the "[", ESC = and ESC > are whole sequences.
  if (bracketSeen && (ch == '?' || ch == '=' || ch == '<' || ch == '>')) {
    privateSequence = true;
    return;
  }
  if (ch >= '0' && ch <= '9') {
    if (paramCount == 0) paramCount = 1;
    if (paramCount > kMaxParams) return;
    int& param = ansiParams[paramCount];
    const int digit = ch - '0';
    if (param * 10 + digit > 255) {
      ansiState = false;
      return;
    }
    param = param * 10 + digit;
    return;
  }
  if (ch == ';') {
    if (paramCount == 0) paramCount = 1;
    if (paramCount <= kMaxParams) ++paramCount;
    return;
  }
  ansiState = false;
  if (!privateSequence) Perform(ch);
}

void AnsiMirrorText(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (ansiState || InsertMode()) {
      AnsiMirror(static_cast<std::uint8_t>(text[at++]));
      continue;
    }
    const std::size_t escape = text.find('\x1B', at);
    const std::size_t end = escape == std::string_view::npos ? text.size() : escape;
    platform::LocalWriteText(text.substr(at, end - at));
    at = end;
    if (at < text.size()) AnsiMirror(static_cast<std::uint8_t>(text[at++]));
  }
}

void ResetAnsiMirror() {
  ansiState = false;
  bracketSeen = false;
  privateSequence = false;
  ansiParams.fill(0);
  paramCount = 0;
  savedCursor = {0, 0};
}

}  // namespace portix
