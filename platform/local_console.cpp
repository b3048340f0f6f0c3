#include "platform/local_console.h"

#include <cstring>
#include <utility>

namespace platform {
namespace {

struct ConsoleState {
  ConsoleWindow window;
  CursorPosition cursor;
  std::uint8_t attr = 7;
  bool wrapped = false;  // see TakeLocalWrap
};

ConsoleState console;
void (*beepHandler)() = nullptr;

VideoMemory& Screen() { return VideoMemory::Screen(); }

void BlankRow(int row, int left, int right) {
  for (int column = left; column <= right; ++column) Screen().Put(column - 1, row - 1, ' ', console.attr);
}

// Columns left..right of row from copied to row to: one block of video
// memory, as scrolling text moves every row of the window at each line end.
void CopyRow(int from, int to, int left, int right) {
  if (right < left) return;
  std::uint8_t* bytes = Screen().Bytes().data();
  const std::size_t width = static_cast<std::size_t>(right - left + 1) * 2;
  std::memmove(bytes + VideoMemory::Offset(left - 1, to - 1), bytes + VideoMemory::Offset(left - 1, from - 1), width);
}

// Rows first..last of the window move up one; last becomes blank.
void ScrollUp(int first, int last) {
  const ConsoleWindow& w = console.window;
  for (int row = first; row < last; ++row) CopyRow(row + 1, row, w.left, w.right);
  BlankRow(last, w.left, w.right);
}

void LineFeed() {
  if (console.cursor.row < console.window.bottom) {
    ++console.cursor.row;
  } else {
    ScrollUp(console.window.top, console.window.bottom);
  }
}

bool InWindow(int column, int row) {
  const ConsoleWindow& w = console.window;
  return column >= w.left && column <= w.right && row >= w.top && row <= w.bottom;
}

}  // namespace

std::uint8_t LocalTextAttr() { return console.attr; }
void SetLocalTextAttr(std::uint8_t attr) { console.attr = attr; }

void LocalWrite(std::uint8_t ch) {
  CursorPosition& cursor = console.cursor;
  const ConsoleWindow& w = console.window;
  console.wrapped = false;
  switch (ch) {
    case 7:
      if (beepHandler != nullptr) beepHandler();
      return;
    case 8:
      if (cursor.column > w.left) --cursor.column;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      cursor.column = w.left;
      return;
    default:
      Screen().Put(cursor.column - 1, cursor.row - 1, ch, console.attr);
      if (cursor.column < w.right) {
        ++cursor.column;
      } else {
        console.wrapped = cursor.row < w.bottom;
        cursor.column = w.left;
        LineFeed();
      }
  }
}

void LocalWriteText(std::string_view text) {
  for (char ch : text) LocalWrite(static_cast<std::uint8_t>(ch));
}

void LocalGoto(int column, int row) {
  console.wrapped = false;
  if (InWindow(column, row)) console.cursor = CursorPosition{column, row};
}

bool TakeLocalWrap() { return std::exchange(console.wrapped, false); }

CursorPosition LocalCursor() { return console.cursor; }

void LocalClearWindow() {
  const ConsoleWindow& w = console.window;
  for (int row = w.top; row <= w.bottom; ++row) BlankRow(row, w.left, w.right);
  console.cursor = CursorPosition{w.left, w.top};
  console.wrapped = false;
}

void LocalClearEol() { BlankRow(console.cursor.row, console.cursor.column, console.window.right); }

void LocalInsertLine() {
  const ConsoleWindow& w = console.window;
  for (int row = w.bottom; row > console.cursor.row; --row) CopyRow(row - 1, row, w.left, w.right);
  BlankRow(console.cursor.row, w.left, w.right);
}

void LocalDeleteLine() { ScrollUp(console.cursor.row, console.window.bottom); }

void LocalSetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right || top > bottom) return;
  console.window = ConsoleWindow{left, top, right, bottom};
  console.cursor = CursorPosition{left, top};
  console.wrapped = false;
}

ConsoleWindow LocalWindow() { return console.window; }

void SetBeepHandler(void (*beep)()) { beepHandler = beep; }

void ResetLocalConsole() { console = ConsoleState{}; }

}  // namespace platform
