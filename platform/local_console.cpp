#include "platform/local_console.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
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

constexpr std::size_t kRowBytes = kScreenColumns * 2;

// Scrolls of a whole-width window held back while scrolls are deferred: text
// that scrolls line after line would otherwise move the window's rows once per
// line. The window's rows stay where they were in video memory; the rows that
// came in at its bottom since are kept here, the newest (the window's last
// row, the only one written meanwhile: a write to any other settles first) in
// rows[newest]. Settle puts them in place with one move.
struct PendingScrolls {
  bool deferring = false;
  int count = 0;  // 0: video memory is the screen
  int newest = 0;
  std::array<std::uint8_t, kScreenRows * kRowBytes> rows;
};

PendingScrolls pending;

// Video memory as it stands, pending scrolls not applied: for the console's
// own writes, which go through CellAt while scrolls are pending.
std::uint8_t* VideoBytes() {
  static std::uint8_t* const bytes = VideoMemory::Screen().Bytes().data();
  return bytes;
}

void Settle() {
  if (pending.count == 0) return;
  const ConsoleWindow& w = console.window;
  const int height = w.bottom - w.top + 1;
  const int moved = std::min(pending.count, height);
  std::uint8_t* const bytes = VideoBytes();
  if (moved < height) {
    std::memmove(bytes + VideoMemory::Offset(0, w.top - 1), bytes + VideoMemory::Offset(0, w.top - 1 + moved),
                 static_cast<std::size_t>(height - moved) * kRowBytes);
  }
  // The rows that came in, oldest first, at the bottom of the window.
  for (int i = 0; i < moved; ++i) {
    const int ring = (pending.newest - (moved - 1 - i) + kScreenRows) % kScreenRows;
    std::memcpy(bytes + VideoMemory::Offset(0, w.bottom - moved + i), pending.rows.data() + ring * kRowBytes,
                kRowBytes);
  }
  pending.count = 0;
}

// The cell of column, row (1-based) with scrolls pending: on the window's
// last row, the newest of the rows kept aside; on any other, they are
// settled first.
std::uint8_t* PendingCellAt(int column, int row) {
  if (row == console.window.bottom) return pending.rows.data() + pending.newest * kRowBytes + (column - 1) * 2;
  Settle();
  return VideoBytes() + VideoMemory::Offset(column - 1, row - 1);
}

// The cell of column, row (1-based) as the console writes it.
inline std::uint8_t* CellAt(int column, int row) {
  if (pending.count != 0) return PendingCellAt(column, row);
  return VideoBytes() + VideoMemory::Offset(column - 1, row - 1);
}

// Blanks in the current attribute, four cells to a word: a line end that
// scrolls blanks a whole row.
void BlankRow(int row, int left, int right) {
  std::uint8_t* cell = CellAt(left, row);
  const std::uint8_t blanks[8] = {' ', console.attr, ' ', console.attr, ' ', console.attr, ' ', console.attr};
  int column = left;
  for (; column + 4 <= right + 1; column += 4, cell += 8) std::memcpy(cell, blanks, sizeof blanks);
  for (; column <= right; ++column, cell += 2) {
    cell[0] = ' ';
    cell[1] = console.attr;
  }
}

// Columns left..right of row from copied to row to: one block of video
// memory, as scrolling text moves every row of the window at each line end.
void CopyRow(int from, int to, int left, int right) {
  if (right < left) return;
  Settle();
  std::uint8_t* bytes = VideoBytes();
  const std::size_t width = static_cast<std::size_t>(right - left + 1) * 2;
  std::memmove(bytes + VideoMemory::Offset(left - 1, to - 1), bytes + VideoMemory::Offset(left - 1, from - 1), width);
}

// Rows first..last of the window move up one; last becomes blank. Rows of
// the whole width lie one after another in video memory: one move.
void ScrollUp(int first, int last) {
  const ConsoleWindow& w = console.window;
  Settle();
  if (w.left == 1 && w.right == kScreenColumns) {
    std::uint8_t* bytes = VideoBytes();
    std::memmove(bytes + VideoMemory::Offset(0, first - 1), bytes + VideoMemory::Offset(0, first),
                 static_cast<std::size_t>(last - first) * kScreenColumns * 2);
  } else {
    for (int row = first; row < last; ++row) CopyRow(row + 1, row, w.left, w.right);
  }
  BlankRow(last, w.left, w.right);
}

void LineFeed() {
  const ConsoleWindow& w = console.window;
  if (console.cursor.row < w.bottom) {
    ++console.cursor.row;
  } else if (pending.deferring && w.left == 1 && w.right == kScreenColumns) {
    ++pending.count;
    pending.newest = (pending.newest + 1) % kScreenRows;
    BlankRow(w.bottom, w.left, w.right);
  } else {
    ScrollUp(w.top, w.bottom);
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
      {
        std::uint8_t* const cell = CellAt(cursor.column, cursor.row);
        cell[0] = ch;
        cell[1] = console.attr;
      }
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
  while (at < end) {
    // The last column, with its wrap, one at a time.
    if (cursor.column >= w.right) {
      LocalWrite(*at++);
      continue;
    }
    // The characters that go on the cursor's row before its last column.
    const auto room = static_cast<std::ptrdiff_t>(w.right - cursor.column);
    const auto count = static_cast<std::size_t>(std::min(room, end - at));
    PutCells(CellAt(cursor.column, cursor.row), at, count, console.attr);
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
  pending.count = 0;  // every row of the window is blanked
  for (int row = w.top; row <= w.bottom; ++row) BlankRow(row, w.left, w.right);
  console.cursor = CursorPosition{w.left, w.top};
  console.wrapped = false;
}

void LocalClearEol() { BlankRow(console.cursor.row, console.cursor.column, console.window.right); }

void LocalInsertLine() {
  const ConsoleWindow& w = console.window;
  Settle();
  for (int row = w.bottom; row > console.cursor.row; --row) CopyRow(row - 1, row, w.left, w.right);
  BlankRow(console.cursor.row, w.left, w.right);
}

void LocalDeleteLine() { ScrollUp(console.cursor.row, console.window.bottom); }

void LocalSetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right || top > bottom) return;
  Settle();
  console.window = ConsoleWindow{left, top, right, bottom};
  console.cursor = CursorPosition{left, top};
  console.wrapped = false;
}

ConsoleWindow LocalWindow() { return console.window; }

void SetBeepHandler(void (*beep)()) { beepHandler = beep; }

void ResetLocalConsole() {
  Settle();
  console = ConsoleState{};
}

DeferredScrolls::DeferredScrolls() : outer_(pending.deferring) {
  // Video memory is found before the hook is set: finding it calls the hook.
  static const bool settleHooked = (VideoBytes(), SetScreenSettleHook(Settle), true);
  (void)settleHooked;
  pending.deferring = true;
}

DeferredScrolls::~DeferredScrolls() {
  pending.deferring = outer_;
  if (!outer_) Settle();
}

}  // namespace platform
