#include "tools/sample_bbs/area_files.h"

#include <vector>

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

FileAreaRecord BuildFileAreaRecord(const FileAreaSpec& spec) {
  namespace f = file_area_record;
  FileAreaRecord record;
  record.SetText(f::kName, kAreaNameMax, spec.name);
  record.SetU16(f::kGroup, spec.group);
  record.SetU8(f::kAllGroups, spec.allGroups ? 1 : 0);
  record.SetU16(f::kSecurity, spec.security);
  for (std::size_t i = 0; i < spec.extraGroups.size(); ++i) {
    record.SetU16(f::kExtraGroups + 2 * i, spec.extraGroups[i]);
  }
  return record;
}

MessageAreaRecord BuildMessageAreaRecord(const MessageAreaSpec& spec) {
  namespace m = message_area_record;
  MessageAreaRecord record;
  record.SetText(m::kName, kAreaNameMax, spec.name);
  record.SetU16(m::kSecurity1, spec.security1);
  record.SetU16(m::kSecurity2, spec.security2);
  record.SetU16(m::kGroup, spec.group);
  for (std::size_t i = 0; i < spec.extraGroups.size(); ++i) {
    record.SetU16(m::kExtraGroups + 2 * i, spec.extraGroups[i]);
  }
  record.SetU8(m::kAllGroups, spec.allGroups ? 1 : 0);
  return record;
}

WriteStatus WriteFileAreas(const std::filesystem::path& path, std::span<const FileAreaSpec> specs) {
  std::vector<FileAreaRecord> records;
  for (const FileAreaSpec& spec : specs) records.push_back(BuildFileAreaRecord(spec));
  return WriteRecords<FileAreaRecord>(path, records);
}

WriteStatus WriteMessageAreas(const std::filesystem::path& path, std::span<const MessageAreaSpec> specs) {
  std::vector<MessageAreaRecord> records;
  for (const MessageAreaSpec& spec : specs) records.push_back(BuildMessageAreaRecord(spec));
  return WriteRecords<MessageAreaRecord>(path, records);
}

}  // namespace sample_bbs
