#pragma once
// FGROUPS.RA and MGROUPS.RA: the BBS's file-area and message-area groups, one
// 153-byte record per group, each with its own number (record_numbers.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "door/session/area_records.h"
#include "tools/sample_bbs/record_numbers.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

namespace group_record = portix::group_record;
using portix::GroupRecord;

// An empty name writes an unused record, which still takes up its position.
struct GroupSpec {
  std::string name{};
  std::uint16_t security = 0;
  portix::FlagSets flags = 0;
  portix::FlagSets notFlags = 0;
  std::optional<std::uint16_t> number{};  // the record's own number; unset: as the file's numbering says
};

// The record with the item's own number, or 0 there when it names none.
GroupRecord BuildGroupRecord(const GroupSpec& item);

// One record per item, in order: items[i] is the file's record i + 1.
WriteStatus WriteGroups(const std::filesystem::path& path, std::span<const GroupSpec> items,
                        Numbering numbering = Numbering::Own);

}  // namespace sample_bbs
