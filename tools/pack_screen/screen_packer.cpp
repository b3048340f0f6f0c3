#include "tools/pack_screen/screen_packer.h"

#include <cstddef>

namespace pack_screen {
namespace {

constexpr std::uint8_t kFirstBackground = 16;
constexpr std::uint8_t kNextLine = 24;
constexpr std::uint8_t kBlankRun = 25;
constexpr std::uint8_t kCharRun = 26;
constexpr std::uint8_t kToggleBlink = 27;
constexpr std::uint8_t kFirstLiteral = 32;
constexpr std::size_t kLongestRun = 256;

constexpr std::uint8_t kBlank = ' ';

int Foreground(std::uint8_t attr) { return attr & 0x0F; }
int Background(std::uint8_t attr) { return (attr >> 4) & 0x07; }
bool Blinks(std::uint8_t attr) { return (attr & 0x80) != 0; }

bool IsBlank(const DrawnCell& cell) { return cell.ch == kBlank; }

// Cells that look the same: blanks show only their background.
bool LooksSame(const DrawnCell& a, const DrawnCell& b) {
  if (a.ch != b.ch) return false;
  return IsBlank(a) ? Background(a.attr) == Background(b.attr) : a.attr == b.attr;
}

std::size_t WrittenLength(const std::vector<DrawnCell>& row) {
  std::size_t length = row.size();
  while (length > 0 && IsBlank(row[length - 1]) && Background(row[length - 1].attr) == 0) --length;
  return length;
}

class Packer {
 public:
  void Row(const std::vector<DrawnCell>& row, std::size_t length) {
    std::size_t at = 0;
    while (at < length) {
      std::size_t end = at + 1;
      while (end < length && end - at < kLongestRun && LooksSame(row[at], row[end])) ++end;
      Cells(row[at], end - at);
      at = end;
    }
  }
  void NextLine() { out_.push_back(kNextLine); }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  void Colour(const DrawnCell& cell) {
    if (Background(attr_) != Background(cell.attr)) {
      out_.push_back(static_cast<std::uint8_t>(kFirstBackground + Background(cell.attr)));
      attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | (cell.attr & 0x70));
    }
    if (IsBlank(cell)) return;
    if (Foreground(attr_) != Foreground(cell.attr)) {
      out_.push_back(static_cast<std::uint8_t>(Foreground(cell.attr)));
      attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | Foreground(cell.attr));
    }
    if (Blinks(attr_) != Blinks(cell.attr)) {
      out_.push_back(kToggleBlink);
      attr_ ^= 0x80;
    }
  }

  void Cells(const DrawnCell& cell, std::size_t count) {
    Colour(cell);
    const auto countByte = static_cast<std::uint8_t>(count - 1);
    if (IsBlank(cell) && count >= 3) {
      out_.insert(out_.end(), {kBlankRun, countByte});
    } else if (cell.ch < kFirstLiteral || (!IsBlank(cell) && count >= 4)) {
      out_.insert(out_.end(), {kCharRun, countByte, cell.ch});
    } else {
      out_.insert(out_.end(), count, cell.ch);
    }
  }

  std::vector<std::uint8_t> out_;
  std::uint8_t attr_ = 0;  // the unpacker's current attribute
};

}  // namespace

std::vector<std::uint8_t> PackScreen(const ScreenDrawing& drawing) {
  std::size_t rows = drawing.rows.size();
  while (rows > 0 && WrittenLength(drawing.rows[rows - 1]) == 0) --rows;

  Packer packer;
  for (std::size_t row = 0; row < rows; ++row) {
    if (row > 0) packer.NextLine();
    packer.Row(drawing.rows[row], WrittenLength(drawing.rows[row]));
  }
  return packer.Take();
}

}  // namespace pack_screen
