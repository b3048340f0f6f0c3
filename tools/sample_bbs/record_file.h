#pragma once
// Writing whole BBS files: a byte block, or a sequence of fixed-size records
// laid end to end as the BBS keeps them. An existing file is replaced.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

WriteStatus WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
WriteStatus WriteText(const std::filesystem::path& path, std::string_view text);

// Record is a ByteRecord<N>: its N bytes are written as they are, record after
// record, with nothing between them.
template <typename Record>
WriteStatus WriteRecords(const std::filesystem::path& path, std::span<const Record> records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * Record::kSize);
  for (const Record& record : records) {
    auto recordBytes = record.Bytes();
    bytes.insert(bytes.end(), recordBytes.begin(), recordBytes.end());
  }
  return WriteBytes(path, bytes);
}

template <typename Record>
WriteStatus WriteRecord(const std::filesystem::path& path, const Record& record) {
  return WriteBytes(path, record.Bytes());
}

}  // namespace sample_bbs
