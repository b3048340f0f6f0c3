#include "platform/local_console.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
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

VideoMemory& Screen() {
  static VideoMemory& screen = VideoMemory::Screen();
  return screen;
}

void BlankRow(int row, int left, int right) {
  std::uint8_t* cell = Screen().Bytes().data() + VideoMemory::Offset(left - 1, row - 1);
  for (int column = left; column <= right; ++column, cell += 2) {
    cell[0] = ' ';
    cell[1] = console.attr;
  }
}

// Columns left..right of row from copied to row to: one block of video
// memory, as scrolling text moves every row of the window at each line end.
void CopyRow(int from, int to, int left, int right) {
  if (right < left) return;
  std::uint8_t* bytes = Screen().Bytes().data();
  const std::size_t width = static_cast<std::size_t>(right - left + 1) * 2;
  std::memmove(bytes + VideoMemory::Offset(left - 1, to - 1), bytes + VideoMemory::Offset(left - 1, from - 1), width);
}

// Rows first..last of the window move up one; last becomes blank. Rows of
// the whole width lie one after another in video memory: one move.
void ScrollUp(int first, int last) {
  const ConsoleWindow& w = console.window;
  if (w.left == 1 && w.right == kScreenColumns) {
    std::uint8_t* bytes = Screen().Bytes().data();
    std::memmove(bytes + VideoMemory::Offset(0, first - 1), bytes + VideoMemory::Offset(0, first),
                 static_cast<std::size_t>(last - first) * kScreenColumns * 2);
  } else {
    for (int row = first; row < last; ++row) CopyRow(row + 1, row, w.left, w.right);
  }
  BlankRow(last, w.left, w.right);
}

void LineFeed() {
  if (console.cursor.row < console.window.bottom) {
    ++console.cursor.row;
  } else {
    ScrollUp(console.window.top, console.window.bottom);
  }
}

// count cells from cell on: the characters of text, each in attr. Blocks of
// cells are put whole, the last block of a run overlapping the one before it
// rather than the run ending cell by cell: sixteen or eight cells with SSE2,
// four where the machine's words hold their lowest byte first.
void PutCells(std::uint8_t* cell, const std::uint8_t* text, std::size_t count, std::uint8_t attr) {
#if defined(__SSE2__)
  const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
  const auto put16 = [&](std::size_t i) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + 2 * i), _mm_unpacklo_epi8(chars, attrs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + 2 * i + 16), _mm_unpackhi_epi8(chars, attrs));
  };
  const auto put8 = [&](std::size_t i) {
    const __m128i chars = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + 2 * i), _mm_unpacklo_epi8(chars, attrs));
  };
  if (count >= 16) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) put16(i);
    if (i < count) put16(count - 16);
    return;
  }
  if (count >= 8) {
    put8(0);
    put8(count - 8);
    return;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t attrs4 = 0x0100010001000100ull * attr;
    const auto put4 = [&](std::size_t i) {
      std::uint32_t four;
      std::memcpy(&four, text + i, sizeof four);
      std::uint64_t cells = four;
      cells = (cells | (cells << 16)) & 0x0000FFFF0000FFFFull;
      cells = (cells | (cells << 8)) & 0x00FF00FF00FF00FFull;
      cells |= attrs4;
      std::memcpy(cell + 2 * i, &cells, sizeof cells);
    };
    if (count >= 4) {
      std::size_t i = 0;
      for (; i + 4 <= count; i += 4) put4(i);
      if (i < count) put4(count - 4);
      return;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    cell[2 * i] = text[i];
    cell[2 * i + 1] = attr;
  }
}

// The codes LocalWrite acts on instead of putting them on the screen.
bool IsConsoleControl(std::uint8_t ch) { return ch == 7 || ch == 8 || ch == 10 || ch == 13; }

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
  while (!text.empty()) {
    const auto code =
        std::find_if(text.begin(), text.end(), [](char ch) { return IsConsoleControl(static_cast<std::uint8_t>(ch)); });
    const auto plain = static_cast<std::size_t>(code - text.begin());
    LocalPutText(text.substr(0, plain));
    if (plain == text.size()) return;
    LocalWrite(static_cast<std::uint8_t>(text[plain]));
    text.remove_prefix(plain + 1);
  }
}

void LocalPutText(std::string_view text) {
  const auto* at = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* const end = at + text.size();
  CursorPosition& cursor = console.cursor;
  const ConsoleWindow& w = console.window;
  std::uint8_t* const screen = Screen().Bytes().data();
  while (at < end) {
    // The last column, with its wrap, one at a time.
    if (cursor.column >= w.right) {
      LocalWrite(*at++);
      continue;
    }
    // The characters that go on the cursor's row before its last column.
    const auto room = static_cast<std::ptrdiff_t>(w.right - cursor.column);
    const auto count = static_cast<std::size_t>(std::min(room, end - at));
    PutCells(screen + VideoMemory::Offset(cursor.column - 1, cursor.row - 1), at, count, console.attr);
    at += count;
    cursor.column += static_cast<int>(count);
    console.wrapped = false;
  }
}

bool LocalWrapPending() { return console.wrapped; }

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
