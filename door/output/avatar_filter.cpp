#include "door/output/avatar_filter.h"

#include <algorithm>
#include <iostream>

#include "door/output/caller_port.h"
#include "door/output/terminal_state.h"
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace portix {

namespace {

constexpr std::uint8_t kCtrlL = 12;
constexpr std::uint8_t kCtrlV = 22;
constexpr std::uint8_t kCtrlY = 25;
constexpr std::size_t kMaxSequence = 255;
constexpr std::uint8_t kMaxPatternLength = kMaxSequence - 4;
// Pattern repeats being expanded at most at once: a pattern inside a pattern
// is expanded too; one more level would multiply the text a third time.
constexpr int kMaxPatternDepth = 2;

std::string avatarSeq;
int patternDepth = 0;  // pattern repeats being expanded
// The expansion depth at which the sequence being collected began. A pattern
// repeat belongs to the level it began in, even when the bytes that complete
// it come after that expansion has ended: otherwise the end of each expansion
// could start the next, and the bound would not hold.
int sequenceDepth = 0;

std::uint8_t At(std::size_t i) { return static_cast<std::uint8_t>(avatarSeq[i]); }

// The length of a complete ^V sequence with this command byte; 0 for a byte
// that is no command. The pattern repeat's length depends on its third byte.
std::size_t CommandLength(std::uint8_t command) {
  switch (command) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 14:
      return 2;
    case 1:
      return 3;
    case 8:
      return 4;
    case 12:
      return 5;
    case 13:
      return 6;
    case 10: case 11:
      return 7;
    case 25:
      return 3;  // at least: the length byte says the rest
    default:
      return 0;
  }
}

platform::CursorPosition Cursor() { return platform::LocalCursor(); }

// Every cell of r rows by c columns from the cursor gets ch in attr, cut at
// column 80 and at the last usable row. The cursor stays.
void FillArea(std::uint8_t attr, std::uint8_t ch, int rows, int columns) {
  const platform::CursorPosition at = Cursor();
  columns = std::min(columns, 81 - at.column);
  rows = std::min(rows, LastUsableRow() - at.row + 1);
  platform::VideoMemory& screen = platform::VideoMemory::Screen();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) screen.Put(at.column - 1 + c, at.row - 1 + r, ch, attr);
  }
}

// Scrolls the area of rows top..bottom, columns left..right by n lines.
void ScrollArea(bool up, int n, int top, int left, int bottom, int right) {
  const int lastRow = LastUsableRow();
  auto clampColumn = [](int v) { return std::clamp(v, 1, 80); };
  auto clampRow = [lastRow](int v) { return std::clamp(v, 1, lastRow); };
  left = clampColumn(left);
  right = clampColumn(right);
  top = clampRow(top);
  bottom = clampRow(bottom);

  const platform::ConsoleWindow savedWindow = platform::LocalWindow();
  const platform::CursorPosition savedCursor = Cursor();
  // An area that is no valid window leaves the current window in place.
  platform::LocalSetWindow(left, top, right, bottom);
  const platform::ConsoleWindow area = platform::LocalWindow();
  if (n == 0) platform::LocalClearWindow();
  if (up) {
    platform::LocalGoto(area.left, area.bottom);
    for (int i = 0; i < n; ++i) {
      platform::LocalWrite('\r');
      platform::LocalWrite('\n');
    }
  } else {
    platform::LocalGoto(area.left, area.top);
    for (int i = 0; i < n; ++i) platform::LocalInsertLine();
  }
  platform::LocalSetWindow(savedWindow.left, savedWindow.top, savedWindow.right, savedWindow.bottom);
  platform::LocalGoto(savedCursor.column, savedCursor.row);
}

// The cells right of the cursor move one column left; column 80 becomes a
// blank in remoteAttr.
void DeleteCharacter() {
  const platform::CursorPosition at = Cursor();
  platform::VideoMemory& screen = platform::VideoMemory::Screen();
  const int row = at.row - 1;
  for (int column = at.column; column < 80; ++column) {
    screen.Put(column - 1, row, screen.Char(column, row), screen.Attr(column, row));
  }
  screen.Put(79, row, ' ', RemoteAttr());
}

void MoveBy(int columns, int rows) {
  const platform::CursorPosition at = Cursor();
  platform::LocalGoto(at.column + columns, at.row + rows);
}

// Performs the complete ^V sequence in avatarSeq on the local screen.
void PerformCommand() {
  const std::uint8_t command = At(1);
  if (command != 9) SetInsertMode(false);
  switch (command) {
    case 1:
      SetCurrentAttr(At(2) & 0x7F);
      SetRemoteAttr(CurrentAttr());
      break;
    case 2:
      SetCurrentAttr(CurrentAttr() | 0x80);
      SetRemoteAttr(CurrentAttr());
      break;
    case 3: MoveBy(0, -1); break;
    case 4: MoveBy(0, 1); break;
    case 5: MoveBy(-1, 0); break;
    case 6: MoveBy(1, 0); break;
    case 7: platform::LocalClearEol(); break;
    case 8: platform::LocalGoto(At(3), At(2)); break;
    case 9: SetInsertMode(true); break;
    case 10:
    case 11:
      ScrollArea(command == 10, At(2), At(3), At(4), At(5), At(6));
      break;
    case 12: {
      const std::uint8_t attr = At(2) & 0x7F;
      SetCurrentAttr(attr);
      SetRemoteAttr(attr);
      FillArea(attr, ' ', At(3), At(4));
      break;
    }
    case 13:
      SetCurrentAttr(At(2));
      SetRemoteAttr(At(2));
      FillArea(At(2), At(3), At(4), At(5));
      break;
    case 14: DeleteCharacter(); break;
  }
}

// Writes the pattern of a complete pattern repeat to standard output, so it
// runs through the whole output path.
void RepeatPattern() {
  const std::string sequence = std::move(avatarSeq);
  avatarSeq.clear();
  const std::size_t length = static_cast<std::uint8_t>(sequence[2]);
  const std::string_view pattern(sequence.data() + 3, length);
  const int count = static_cast<std::uint8_t>(sequence.back());
  const int outerDepth = patternDepth;
  patternDepth = sequenceDepth + 1;
  for (int i = 0; i < count && !pattern.empty(); ++i) {
    std::cout.write(pattern.data(), static_cast<std::streamsize>(pattern.size()));
  }
  patternDepth = outerDepth;
}

void Forward() {
  SendText(avatarSeq);
  avatarSeq.clear();
}

}  // namespace

void AvatarFilter(std::uint8_t ch, std::string& out) {
  if (avatarSeq.empty() && ch != kCtrlL && ch != kCtrlV && ch != kCtrlY) {
    out += static_cast<char>(ch);
    return;
  }
  if (avatarSeq.empty()) sequenceDepth = patternDepth;
  avatarSeq += static_cast<char>(ch);
  const std::uint8_t first = At(0);

  if (first == kCtrlL) {
    SendText("\x16\x01\x03");
    SetCurrentAttr(3);
    SetRemoteAttr(3);
    platform::LocalClearWindow();
    SetInsertMode(false);
    Forward();
    return;
  }
  if (first == kCtrlY) {
    if (avatarSeq.size() < 3) return;
    const std::uint8_t repeated = At(1);
    for (int i = 0, n = At(2); i < n; ++i) platform::LocalWrite(repeated);
    Forward();
    return;
  }
  // ^V sequences.
  if (avatarSeq.size() < 2) return;
  const std::uint8_t command = At(1);
  const std::size_t length = CommandLength(command);
  if (length == 0) {
    out += avatarSeq;
    avatarSeq.clear();
    return;
  }
  if (command == 25) {
    if (avatarSeq.size() < 3) return;
    const std::uint8_t patternLength = At(2);
    if (patternLength > kMaxPatternLength) {
      Forward();
      return;
    }
    if (avatarSeq.size() < 4u + patternLength) return;
    if (sequenceDepth >= kMaxPatternDepth) {
      // Too deep to expand: dropped whole, so that both screens stay alike.
      avatarSeq.clear();
      return;
    }
    RepeatPattern();
    return;
  }
  if (avatarSeq.size() < length) return;
  PerformCommand();
  Forward();
}

bool AvatarFilterIdle() { return avatarSeq.empty(); }

void ResetAvatarFilter() {
  avatarSeq.clear();
  patternDepth = 0;
  sequenceDepth = 0;
}

}  // namespace portix
