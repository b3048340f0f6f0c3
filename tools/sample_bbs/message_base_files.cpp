#include "tools/sample_bbs/message_base_files.h"

#include <vector>

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

WriteStatus WriteMsgInfo(const std::filesystem::path& path, const MsgInfoSpec& item) {
  portix::ByteRecord<msg_info_record::kSize> record;
  record.SetU16(msg_info_record::kLowest, item.lowest);
  record.SetU16(msg_info_record::kHighest, item.highest);
  record.SetU16(msg_info_record::kCount, item.count);
  return WriteRecord(path, record);
}

WriteStatus WriteUsers(const std::filesystem::path& path, std::span<const std::string> names) {
  using UsersRecord = portix::ByteRecord<users_record::kSize>;
  std::vector<UsersRecord> records(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    records[i].SetText(users_record::kName, users_record::kNameMax, names[i]);
  }
  return WriteRecords<UsersRecord>(path, records);
}

WriteStatus WritePageStat(const std::filesystem::path& path, std::uint8_t state) {
  return WriteText(path, std::to_string(state) + "\r\n");
}

}  // namespace sample_bbs
