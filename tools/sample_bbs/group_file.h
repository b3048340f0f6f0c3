#pragma once
// FGROUPS.RA and MGROUPS.RA: the BBS's file-area and message-area groups, one
// 153-byte record per group. A group's number is its 1-based record position.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "door/session/area_records.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

namespace group_record = portix::group_record;
using portix::GroupRecord;

// An empty name writes an unused record, which still takes up its number.
struct GroupSpec {
  std::string name{};
  std::uint16_t security = 0;
  portix::FlagSets flags = 0;
  portix::FlagSets notFlags = 0;
};

GroupRecord BuildGroupRecord(const GroupSpec& item);

// One record per item, in order: items[i] becomes group i + 1.
WriteStatus WriteGroups(const std::filesystem::path& path, std::span<const GroupSpec> items);

}  // namespace sample_bbs
