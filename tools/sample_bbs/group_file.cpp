#include "tools/sample_bbs/group_file.h"

#include <vector>

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

using portix::kAreaNameMax;

GroupRecord BuildGroupRecord(const GroupSpec& item) {
  GroupRecord record;
  record.SetText(group_record::kName, kAreaNameMax, item.name);
  record.SetU16(group_record::kSecurity, item.security);
  record.SetFlagsAt(group_record::kFlags, item.flags);
  record.SetFlagsAt(group_record::kNotFlags, item.notFlags);
  record.SetU16(portix::kRecordNumber, item.number.value_or(0));
  return record;
}

WriteStatus WriteGroups(const std::filesystem::path& path, std::span<const GroupSpec> items, Numbering numbering) {
  return WriteNumberedRecords<GroupRecord>(path, items, numbering, BuildGroupRecord);
}

}  // namespace sample_bbs
