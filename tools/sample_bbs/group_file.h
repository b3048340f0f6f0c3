#pragma once
// FGROUPS.RA and MGROUPS.RA: the BBS's file-area and message-area groups, one
// 153-byte record per group. A group's number is its 1-based record position.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "door/session/byte_record.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

namespace group_record {
inline constexpr std::size_t kName = 2;       // String[40]
inline constexpr std::size_t kSecurity = 43;  // u16, level needed to see the group
inline constexpr std::size_t kNameMax = 40;
inline constexpr std::size_t kSize = 153;
static_assert(kName + 1 + kNameMax == kSecurity && kSecurity + 2 <= kSize);
}  // namespace group_record

using GroupRecord = portix::ByteRecord<group_record::kSize>;

// An empty name writes an unused record, which still takes up its number.
struct GroupSpec {
  std::string name{};
  std::uint16_t security = 0;
};

GroupRecord BuildGroupRecord(const GroupSpec& item);

// One record per item, in order: items[i] becomes group i + 1.
WriteStatus WriteGroups(const std::filesystem::path& path, std::span<const GroupSpec> items);

}  // namespace sample_bbs
