#pragma once
// How the group and area files a writer lays down number their records. The
// configuration program of the BBS's newer versions stores each record's own
// number at its start (offset 0), the record's position unless the sysop has
// moved or deleted areas since; older files hold 0 there throughout, and the
// BBS goes by position.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "door/session/area_records.h"
#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

enum class Numbering {
  Own,   // each record its own number: the one its item names, else its position
  None,  // 0 in every record whose item names no number, as older files hold
};

// The number written into the record of item index (from 0) whose own number
// is given or not.
inline std::uint16_t WrittenNumber(Numbering numbering, std::optional<std::uint16_t> own, std::size_t index) {
  if (own) return *own;
  return numbering == Numbering::Own ? static_cast<std::uint16_t>(index + 1) : 0;
}

// One record per item, built by build(item) and numbered as numbering says.
template <typename Record, typename Spec, typename Build>
WriteStatus WriteNumberedRecords(const std::filesystem::path& path, std::span<const Spec> items,
                                 Numbering numbering, Build build) {
  std::vector<Record> records;
  for (const Spec& item : items) {
    records.push_back(build(item));
    records.back().SetU16(portix::kRecordNumber, WrittenNumber(numbering, item.number, records.size() - 1));
  }
  return WriteRecords<Record>(path, records);
}

}  // namespace sample_bbs
