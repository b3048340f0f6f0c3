#pragma once
// ZONEPICK.CFG: the picker's configuration, one record of 36 bytes beside the
// program. Colours are PC text colours: a foreground 0..15 (any of bits 4..7
// set shows the low four bits blinking) and a background 0..7.

#include <optional>
#include <string>
#include <string_view>

#include "door/session/byte_record.h"

namespace zonepick {

namespace picker_config {
inline constexpr std::size_t kRowsPerPage = 0;
inline constexpr std::size_t kColumnWidth = 1;
inline constexpr std::size_t kNormalFg = 2;
inline constexpr std::size_t kNormalBg = 3;
inline constexpr std::size_t kBarFg = 4;
inline constexpr std::size_t kBarBg = 5;
inline constexpr std::size_t kListColumn = 6;
inline constexpr std::size_t kListRow = 7;
inline constexpr std::size_t kReserved = 8;  // 28 bytes, not interpreted
inline constexpr std::size_t kSize = 36;
}  // namespace picker_config

class PickerConfig : public portix::ByteRecord<picker_config::kSize> {
 public:
  std::uint8_t rowsPerPage() const { return U8(picker_config::kRowsPerPage); }
  std::uint8_t columnWidth() const { return U8(picker_config::kColumnWidth); }
  std::uint8_t normalFg() const { return U8(picker_config::kNormalFg); }
  std::uint8_t normalBg() const { return U8(picker_config::kNormalBg); }
  std::uint8_t barFg() const { return U8(picker_config::kBarFg); }
  std::uint8_t barBg() const { return U8(picker_config::kBarBg); }
  std::uint8_t listColumn() const { return U8(picker_config::kListColumn); }
  std::uint8_t listRow() const { return U8(picker_config::kListRow); }

  // The list and its page indicator fit the 80 x 25 screen: at least one row
  // of at least one column, positions from 1 (listColumn and listRow count
  // from 1), listColumn + columnWidth <= 80 and listRow + rowsPerPage + 1 <=
  // 25. Outside these bounds the centred drawing would never end, a position 0
  // draws the list a row or a column off, and a width of 0 lists nothing.
  bool IsUsable() const;
  // "R rows of W columns at column C, row L, the page indicator on row P":
  // the layout, for a sysop told that it does not fit.
  std::string LayoutText() const;
};

// "N bytes, shorter than the 36 bytes the door reads".
std::string ShortFileText(std::size_t size);

// Reads the first 36 bytes of the file. Empty when it is missing, cannot be
// opened for reading and writing, or is shorter than 36 bytes; *whyNot, when
// given, then says which.
std::optional<PickerConfig> ReadPickerConfig(std::string_view path, std::string* whyNot = nullptr);

}  // namespace zonepick
