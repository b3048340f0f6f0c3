#pragma once
// ZONEPICK.CFG: the picker's 36-byte configuration record, written beside the
// door: where the list stands on the screen, how wide and long it is, and its
// colours.

#include <cstdint>
#include <filesystem>

#include "door/session/byte_record.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

namespace picker_config_record {
inline constexpr std::size_t kRowsPerPage = 0;  // u8
inline constexpr std::size_t kColumnWidth = 1;  // u8
inline constexpr std::size_t kNormalFg = 2;     // u8
inline constexpr std::size_t kNormalBg = 3;     // u8
inline constexpr std::size_t kBarFg = 4;        // u8
inline constexpr std::size_t kBarBg = 5;        // u8
inline constexpr std::size_t kListColumn = 6;   // u8, 1-based
inline constexpr std::size_t kListRow = 7;      // u8, 1-based
inline constexpr std::size_t kReserved = 8;     // 28 bytes, left zero
inline constexpr std::size_t kSize = 36;
static_assert(kReserved + 28 == kSize);
}  // namespace picker_config_record

using PickerConfigRecord = portix::ByteRecord<picker_config_record::kSize>;

// The defaults are the sample door's list: 12 rows of 40 columns at column 6,
// row 7, the page indicator on row 20; white on black, the bar yellow on blue.
struct PickerConfigSpec {
  std::uint8_t rowsPerPage = 12;
  std::uint8_t columnWidth = 40;
  std::uint8_t normalFg = 7;
  std::uint8_t normalBg = 0;
  std::uint8_t barFg = 14;
  std::uint8_t barBg = 1;
  std::uint8_t listColumn = 6;
  std::uint8_t listRow = 7;

  // The row of the page indicator, below the list with one row between.
  int IndicatorRow() const { return listRow + rowsPerPage + 1; }
  // The list and its indicator lie inside the 80 x 25 screen.
  bool FitsScreen() const {
    return rowsPerPage >= 1 && columnWidth >= 1 && listColumn >= 1 && listRow >= 1 &&
           listColumn + columnWidth <= 80 && IndicatorRow() <= 25;
  }
};

PickerConfigRecord BuildPickerConfigRecord(const PickerConfigSpec& item);
WriteStatus WritePickerConfig(const std::filesystem::path& path, const PickerConfigSpec& item);

}  // namespace sample_bbs
