#include "platform/screen_renderer.h"

#include <cstring>

namespace platform {
namespace {

// PC colour numbers (blue = 1, red = 4) to ANSI ones (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int value) {
  if (value >= 10) AppendNumber(out, value / 10);
  out += static_cast<char>('0' + value % 10);
}

void AppendCursorTo(std::string& out, int column, int row) {  // 1-based
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}

void AppendColours(std::string& out, std::uint8_t attr) {
  out += "\x1b[0;";
  if (attr & 0x80) out += "5;";
  AppendNumber(out, ((attr & 0x08) ? 90 : 30) + kAnsiColour[attr & 7]);
  out += ';';
  AppendNumber(out, 40 + kAnsiColour[(attr >> 4) & 7]);
  out += 'm';
}

// Unchanged cells in a gap shorter than this are sent again instead of moving
// the cursor over them, when they have the colours already set.
constexpr int kShortGap = 4;

}  // namespace

std::string ScreenRenderer::Render(const VideoMemory& screen, CursorPosition cursor) {
  const auto bytes = screen.Bytes();
  const bool full = !drawnValid_;
  std::string out;
  if (full) {
    out += "\x1b[0m\x1b[2J";
    drawnAttr_ = -1;
  }
  int atColumn = -1, atRow = -1;  // where the terminal puts the next character, 0-based
  auto changed = [&](int column, int row) {
    const std::size_t offset = VideoMemory::Offset(column, row);
    return full || bytes[offset] != drawn_[offset] || bytes[offset + 1] != drawn_[offset + 1];
  };
  bool drewCells = false;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (!changed(column, row)) continue;
      if (!drewCells) {
        out += "\x1b[?25l";
        drewCells = true;
      }
      if (atRow == row && atColumn < column && column - atColumn < kShortGap) {
        bool sameColours = true;
        for (int gap = atColumn; gap < column; ++gap) sameColours = sameColours && screen.Attr(gap, row) == drawnAttr_;
        if (sameColours) {
          for (int gap = atColumn; gap < column; ++gap) out += Cp437ToUtf8(screen.Char(gap, row));
          atColumn = column;
        }
      }
      if (atRow != row || atColumn != column) AppendCursorTo(out, column + 1, row + 1);
      const std::uint8_t attr = screen.Attr(column, row);
      if (attr != drawnAttr_) {
        AppendColours(out, attr);
        drawnAttr_ = attr;
      }
      out += Cp437ToUtf8(screen.Char(column, row));
      atRow = row;
      atColumn = column + 1;
      if (atColumn == kScreenColumns) atRow = -1;  // wrapping differs between terminals
    }
  }
  std::memcpy(drawn_, bytes.data(), kScreenBytes);
  drawnValid_ = true;

  cursor.column = cursor.column < 1 ? 1 : (cursor.column > kScreenColumns ? kScreenColumns : cursor.column);
  cursor.row = cursor.row < 1 ? 1 : (cursor.row > kScreenRows ? kScreenRows : cursor.row);
  if (drewCells || cursor.column != drawnCursor_.column || cursor.row != drawnCursor_.row) {
    AppendCursorTo(out, cursor.column, cursor.row);
    drawnCursor_ = cursor;
  }
  if (drewCells) out += "\x1b[?25h";
  return out;
}

}  // namespace platform
