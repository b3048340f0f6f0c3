#include "tools/sample_bbs/group_file.h"

#include <vector>

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

GroupRecord BuildGroupRecord(const GroupSpec& spec) {
  GroupRecord record;
  record.SetText(group_record::kName, group_record::kNameMax, spec.name);
  record.SetU16(group_record::kSecurity, spec.security);
  return record;
}

WriteStatus WriteGroups(const std::filesystem::path& path, std::span<const GroupSpec> specs) {
  std::vector<GroupRecord> records;
  for (const GroupSpec& spec : specs) records.push_back(BuildGroupRecord(spec));
  return WriteRecords<GroupRecord>(path, records);
}

}  // namespace sample_bbs
