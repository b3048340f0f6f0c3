#pragma once
// The picker's selection table: 1000 rows of 43 bytes in one heap block, the
// groups or areas the caller may choose from. Row k (1..1000) lies at byte
// (k - 1) * 43: a name of at most 40 characters (empty = free row) and the
// number the group or area goes by at the BBS (picker/area_readers.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zonepick {

inline constexpr std::size_t kAreaEntrySize = 43;
inline constexpr std::size_t kAreaTableRows = 1000;
inline constexpr std::size_t kAreaTableBytes = kAreaEntrySize * kAreaTableRows;

class AreaTable {
 public:
  // Takes the block, zero-filled; empty when the memory cannot be had.
  static std::unique_ptr<AreaTable> Allocate();

  void Clear();
  // Row 1..1000. The name lies in the table's block: valid until the row changes.
  std::string_view Name(std::size_t row) const;
  std::uint16_t Number(std::size_t row) const;
  void Set(std::size_t row, std::string_view name, std::uint16_t number);

 private:
  AreaTable() = default;
  std::uint8_t* Row(std::size_t row) const { return bytes_.get() + (row - 1) * kAreaEntrySize; }
  std::unique_ptr<std::uint8_t[]> bytes_;
};

}  // namespace zonepick
