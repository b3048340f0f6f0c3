#include "tools/sample_bbs/area_files.h"

#include <vector>

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

FileAreaRecord BuildFileAreaRecord(const FileAreaSpec& item) {
  namespace f = file_area_record;
  FileAreaRecord record;
  record.SetU16(portix::kRecordNumber, item.number.value_or(0));
  record.SetText(f::kName, kAreaNameMax, item.name);
  record.SetText(f::kFilePath, f::kFilePathMax, item.filePath);
  record.SetU16(f::kGroup, item.group);
  record.SetU8(f::kAllGroups, item.allGroups ? 1 : 0);
  record.SetU16(f::kSecurity, item.security);
  record.SetText(f::kPassword, f::kPasswordMax, item.password);
  record.SetFlagsAt(f::kFlags, item.flags);
  record.SetFlagsAt(f::kNotFlags, item.notFlags);
  for (std::size_t i = 0; i < item.extraGroups.size(); ++i) {
    record.SetU16(f::kExtraGroups + 2 * i, item.extraGroups[i]);
  }
  return record;
}

MessageAreaRecord BuildMessageAreaRecord(const MessageAreaSpec& item) {
  namespace m = message_area_record;
  MessageAreaRecord record;
  record.SetU16(portix::kRecordNumber, item.number.value_or(0));
  record.SetText(m::kName, kAreaNameMax, item.name);
  record.SetU16(m::kReadSecurity, item.security1);
  record.SetU16(m::kWriteSecurity, item.security2);
  record.SetFlagsAt(m::kReadFlags, item.readFlags);
  record.SetFlagsAt(m::kReadNotFlags, item.readNotFlags);
  record.SetFlagsAt(m::kWriteFlags, item.writeFlags);
  record.SetFlagsAt(m::kWriteNotFlags, item.writeNotFlags);
  record.SetU16(m::kGroup, item.group);
  for (std::size_t i = 0; i < item.extraGroups.size(); ++i) {
    record.SetU16(m::kExtraGroups + 2 * i, item.extraGroups[i]);
  }
  record.SetU8(m::kAllGroups, item.allGroups ? 1 : 0);
  return record;
}

WriteStatus WriteFileAreas(const std::filesystem::path& path, std::span<const FileAreaSpec> items,
                           Numbering numbering) {
  return WriteNumberedRecords<FileAreaRecord>(path, items, numbering, BuildFileAreaRecord);
}

WriteStatus WriteMessageAreas(const std::filesystem::path& path, std::span<const MessageAreaSpec> items,
                              Numbering numbering) {
  return WriteNumberedRecords<MessageAreaRecord>(path, items, numbering, BuildMessageAreaRecord);
}

}  // namespace sample_bbs
