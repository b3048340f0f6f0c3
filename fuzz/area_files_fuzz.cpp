// The picker's group and area files: an arbitrary FGROUPS.RA, MGROUPS.RA,
// FILES.RA or MESSAGES.RA read into the selection table for a caller of any
// level and flags, any column width and group. A file that ends inside a
// record is a damaged file and may end the door with run-time error 100; a
// whole one never ends it. The rows must be the file's records in order, each
// named and within the file, its name cut to the width, with the number it
// goes by: its own in a file where any whole record has one (never 0), else
// its position.
//
// Input: from the end, the file, the caller's level and flags, the width and
// the group; the rest is the file.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "door/session/area_records.h"
#include "fuzz/fuzz_support.h"
#include "picker/area_readers.h"
#include "picker/area_table.h"
#include "platform/dos_file.h"

namespace {

struct AreaFile {
  const char* name;
  std::size_t recordSize;
  std::size_t nameAt;  // the record's name field
  std::size_t limit;   // records considered
};

const AreaFile kFiles[] = {
    {"FGROUPS.RA", portix::group_record::kSize, portix::group_record::kName, zonepick::kGroupRecordLimit},
    {"MGROUPS.RA", portix::group_record::kSize, portix::group_record::kName, zonepick::kGroupRecordLimit},
    {"FILES.RA", portix::file_area_record::kSize, portix::file_area_record::kName, zonepick::kFileAreaRecordLimit},
    {"MESSAGES.RA", portix::message_area_record::kSize, portix::message_area_record::kName,
     zonepick::kMessageAreaRecordLimit},
};

// The name of the record at position (from 0) as the file holds it.
std::string RecordName(const std::vector<std::uint8_t>& file, const AreaFile& kind, std::size_t position) {
  const std::size_t at = position * kind.recordSize + kind.nameAt;
  const std::size_t length = std::min<std::size_t>(file[at], portix::kAreaNameMax);
  return std::string(reinterpret_cast<const char*>(file.data() + at + 1), length);
}

std::uint16_t OwnNumber(const std::vector<std::uint8_t>& file, const AreaFile& kind, std::size_t position) {
  const std::size_t at = position * kind.recordSize;
  return static_cast<std::uint16_t>(file[at] | file[at + 1] << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zonepick;
  FuzzedDataProvider input(data, size);
  portix::fuzz::ResetSessionInScratch();
  const AreaFile& kind = kFiles[input.ConsumeIntegralInRange<std::size_t>(0, 3)];
  ListReader reader;
  reader.systemDir = portix::fuzz::ScratchDir();
  reader.security = input.ConsumeIntegral<std::uint16_t>();
  reader.flags = input.ConsumeIntegral<std::uint32_t>();
  reader.columnWidth = input.ConsumeIntegralInRange<std::uint8_t>(1, 80);
  const auto group = input.ConsumeIntegral<std::uint16_t>();
  const std::vector<std::uint8_t> file = input.ConsumeRemainingBytes<std::uint8_t>();
  portix::fuzz::WriteScratchFile(kind.name, file);

  const std::unique_ptr<AreaTable> table = AreaTable::Allocate();
  bool opened = false;
  const std::optional<int> halted = portix::fuzz::RunUntilHalt([&] {
    const std::string_view name = kind.name;
    if (name == "FILES.RA") {
      opened = ReadFileAreas(*table, reader, group);
    } else if (name == "MESSAGES.RA") {
      opened = ReadMessageAreas(*table, reader, group);
    } else {
      opened = ReadGroups(*table, reader, name == "FGROUPS.RA" ? ListKind::Files : ListKind::Messages);
    }
  });
  const bool damaged = file.size() % kind.recordSize != 0;
  if (halted) {
    if (!damaged || *halted != platform::kDiskReadError) portix::fuzz::Finding("the file ended the door wrongly");
    portix::fuzz::RemoveScratchFile(kind.name);
    return 0;
  }
  if (!opened) portix::fuzz::Finding("the file was there but not read");

  const std::size_t whole = file.size() / kind.recordSize;
  const std::size_t records = std::min(kind.limit, whole);
  bool numbered = false;
  for (std::size_t i = 0; i < whole && !numbered; ++i) numbered = OwnNumber(file, kind, i) != 0;
  const auto numberOf = [&](std::size_t position) {
    return numbered ? OwnNumber(file, kind, position) : static_cast<std::uint16_t>(position + 1);
  };
  // Each row is a named record after the previous row's that goes by the
  // row's number and has the row's name (several records may share both).
  const auto isRow = [&](std::size_t position, std::size_t row) {
    const std::string name = RecordName(file, kind, position);
    return numberOf(position) == table->Number(row) && !name.empty() &&
           table->Name(row) == name.substr(0, reader.columnWidth);
  };
  std::size_t next = 0;
  for (std::size_t row = 1; row <= kAreaTableRows && !table->Name(row).empty(); ++row) {
    if (table->Number(row) == 0) portix::fuzz::Finding("a row goes by number 0");
    while (next < records && !isRow(next, row)) ++next;
    if (next == records) {
      portix::fuzz::Finding("a row is not the next of the file's records with its number and name");
      break;
    }
    ++next;
  }
  portix::fuzz::RemoveScratchFile(kind.name);
  return 0;
}
