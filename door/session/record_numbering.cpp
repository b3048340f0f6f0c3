#include "door/session/record_numbering.h"

#include <algorithm>
#include <vector>

#include "door/session/area_records.h"

namespace portix {

namespace {

// Records taken from the file with one read.
constexpr std::size_t kRecordsPerRead = 64;

std::uint16_t OwnNumber(const std::uint8_t* record) {
  return static_cast<std::uint16_t>(record[kRecordNumber] | (record[kRecordNumber + 1] << 8));
}

// Calls visit(record bytes) for the file's whole records in order
// until it returns true. Empty on an I/O error, else whether a visit said so.
template <typename Visit>
std::optional<bool> VisitRecords(platform::DosFile& file, std::size_t recordSize, Visit visit) {
  const std::optional<std::uint64_t> size = file.TrySize();
  if (!size) return std::nullopt;
  const std::uint64_t records = *size / recordSize;
  std::vector<std::uint8_t> block(kRecordsPerRead * recordSize);
  for (std::uint64_t first = 0; first < records; first += kRecordsPerRead) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kRecordsPerRead, records - first));
    const std::size_t bytes = count * recordSize;
    const std::optional<std::size_t> got =
        file.TryReadAt(first * recordSize, std::span<std::uint8_t>(block.data(), bytes));
    if (!got || *got != bytes) return std::nullopt;
    for (std::size_t k = 0; k < count; ++k) {
      if (visit(block.data() + k * recordSize)) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<RecordNumbering> FindRecordNumbering(platform::DosFile& file, std::size_t recordSize) {
  const std::optional<bool> numbered =
      VisitRecords(file, recordSize, [](const std::uint8_t* record) { return OwnNumber(record) != 0; });
  if (!numbered) return std::nullopt;
  return *numbered ? RecordNumbering::ByOwnNumber : RecordNumbering::ByPosition;
}

bool ReadRecordByNumber(platform::DosFile& file, std::uint16_t number, std::span<std::uint8_t> record) {
  if (number == 0) return false;
  const std::optional<RecordNumbering> numbering = FindRecordNumbering(file, record.size());
  if (!numbering) return false;
  if (*numbering == RecordNumbering::ByPosition) {
    const std::optional<std::size_t> got =
        file.TryReadAt(static_cast<std::uint64_t>(number - 1) * record.size(), record);
    return got && *got == record.size();
  }
  const std::optional<bool> found = VisitRecords(file, record.size(), [&](const std::uint8_t* bytes) {
    if (OwnNumber(bytes) != number) return false;
    std::copy_n(bytes, record.size(), record.begin());
    return true;
  });
  return found.value_or(false);
}

}  // namespace portix
