/*
 * Fills one caller's record through its setters and hands finished records to the shared
 * WriteRecords template for writing.
 */
#include "tools/sample_bbs/user_on_file.h"

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

portix::UserOnRecord BuildUserOnRecord(std::string_view name, std::string_view handle, std::uint8_t line,
                                       std::string_view city) {
  portix::UserOnRecord record;
  record.setName(name);
  record.setHandle(handle);
  record.setLine(line);
  record.setCity(city);
  return record;
}

WriteStatus WriteUserOn(const std::filesystem::path& path, std::span<const portix::UserOnRecord> records) {
  // Failure is reported through the returned status, so callers need to check ok().
  return WriteRecords<portix::UserOnRecord>(path, records);
}

}  // namespace sample_bbs
