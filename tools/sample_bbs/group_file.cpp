#include "tools/sample_bbs/group_file.h"

#include <vector>

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

GroupRecord BuildGroupRecord(const GroupSpec& item) {
  GroupRecord record;
  record.SetText(group_record::kName, group_record::kNameMax, item.name);
  record.SetU16(group_record::kSecurity, item.security);
  return record;
}

WriteStatus WriteGroups(const std::filesystem::path& path, std::span<const GroupSpec> items) {
  std::vector<GroupRecord> records;
  for (const GroupSpec& item : items) records.push_back(BuildGroupRecord(item));
  return WriteRecords<GroupRecord>(path, records);
}

}  // namespace sample_bbs
