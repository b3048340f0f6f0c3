#include "picker/area_readers.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "door/session/door_session.h"
#include "door/session/record_numbering.h"
#include "door/text/paths.h"
#include "platform/dos_file.h"
#include "platform/halt.h"

namespace zonepick {

namespace {

// Records taken from the file with one read.
constexpr std::size_t kRecordsPerRead = 64;

// Reading needs no more than read access, so a system whose configuration
// files the door may not change still works.
constexpr platform::FileAccess kListAccess = platform::FileAccess::Read;
constexpr platform::FileSharing kListSharing = platform::FileSharing::Compatibility;

// The common loop: records 0 .. limit - 1 of the file in file order, each
// listed with the number it goes by when it is in use and qualifies. The
// records are read in blocks, into one buffer per file.
template <typename Record, typename Qualifies>
bool ReadList(AreaTable& table, const ListReader& reader, std::string_view fileName, std::size_t limit,
              Qualifies qualifies) {
  std::optional<platform::DosFile> file =
      platform::DosFile::Open(ListFilePath(reader, fileName), kListAccess, kListSharing);
  if (!file) return false;
  const std::optional<portix::RecordNumbering> numbering = portix::FindRecordNumbering(*file, Record::kSize);
  if (!numbering) platform::RunTimeError(platform::kDiskReadError);
  // A file of records ends at its last whole record: bytes after it (a record
  // the BBS's editor left half written, a file cut short) are no record.
  const std::uint64_t size = file->Size();
  const std::size_t records = static_cast<std::size_t>(std::min<std::uint64_t>(limit, size / Record::kSize));
  std::vector<std::uint8_t> block(kRecordsPerRead * Record::kSize);
  // A number leads to the first record that holds it: a later one with the
  // same number is not listed, or the caller's choice would land elsewhere.
  std::vector<bool> numberTaken(*numbering == portix::RecordNumbering::ByOwnNumber ? 0x10000 : 0);
  Record record;
  std::size_t row = 1;
  for (std::size_t first = 0; first < records && row <= kAreaTableRows; first += kRecordsPerRead) {
    const std::size_t count = std::min(kRecordsPerRead, records - first);
    // A record that cannot be read now is a read error.
    file->ReadExact(std::span<std::uint8_t>(block.data(), count * Record::kSize));
    for (std::size_t k = 0; k < count && row <= kAreaTableRows; ++k) {
      std::copy_n(block.data() + k * Record::kSize, Record::kSize, record.Bytes().begin());
      const std::uint16_t number = portix::NumberOfRecord(*numbering, record.number(), first + k);
      if (number == 0) continue;
      if (!numberTaken.empty()) {
        if (numberTaken[number]) continue;
        numberTaken[number] = true;
      }
      if (record.name().empty() || !qualifies(record)) continue;
      table.Set(row++, record.name().substr(0, reader.columnWidth), number);
    }
  }
  file->Close();
  return true;
}

bool InGroup(std::uint16_t group, std::uint16_t extra0, std::uint16_t extra1, std::uint16_t extra2,
             bool inEveryGroup, std::uint16_t groupFilter) {
  return group == groupFilter || extra0 == groupFilter || extra1 == groupFilter || extra2 == groupFilter ||
         inEveryGroup;
}

}  // namespace

std::string_view GroupFileName(ListKind kind) { return kind == ListKind::Files ? "FGROUPS.RA" : "MGROUPS.RA"; }
std::string_view AreaFileName(ListKind kind) { return kind == ListKind::Files ? "FILES.RA" : "MESSAGES.RA"; }

std::string ListFilePath(const ListReader& reader, std::string_view fileName) {
  return portix::AddBackslash(reader.systemDir) + std::string(fileName);
}

std::string WhyListFileFails(const ListReader& reader, std::string_view fileName) {
  return platform::WhyOpenFails(ListFilePath(reader, fileName), kListAccess, kListSharing);
}

ListReader ReaderForCaller(std::uint8_t columnWidth) {
  const portix::DoorSession& s = portix::Session();
  return ListReader{.systemDir = s.systemDir,
                    .security = s.exitInfo.security(),
                    .flags = s.exitInfo.flags(),
                    .columnWidth = columnWidth};
}

std::vector<std::string> MissingListFiles(const ListReader& reader, ListKind kind, bool skipGroups) {
  std::vector<std::string> missing;
  for (std::string_view name : {skipGroups ? std::string_view() : GroupFileName(kind), AreaFileName(kind)}) {
    if (!name.empty() && !platform::FileExists(portix::AddBackslash(reader.systemDir) + std::string(name))) {
      missing.emplace_back(name);
    }
  }
  return missing;
}

bool ReadGroups(AreaTable& table, const ListReader& reader, ListKind kind) {
  return ReadList<portix::GroupRecord>(
      table, reader, GroupFileName(kind), kGroupRecordLimit,
      [&](const portix::GroupRecord& group) {
        return group.security() <= reader.security &&
               portix::FlagSetsMet(reader.flags, group.flags(), group.notFlags());
      });
}

bool ReadFileAreas(AreaTable& table, const ListReader& reader, std::uint16_t groupFilter) {
  return ReadList<portix::FileAreaRecord>(
      table, reader, AreaFileName(ListKind::Files), kFileAreaRecordLimit, [&](const portix::FileAreaRecord& area) {
        return InGroup(area.group(), area.extraGroup(0), area.extraGroup(1), area.extraGroup(2),
                       area.inEveryGroup(), groupFilter) &&
               area.security() <= reader.security && area.password().empty() &&
               portix::FlagSetsMet(reader.flags, area.flags(), area.notFlags());
      });
}

bool ReadMessageAreas(AreaTable& table, const ListReader& reader, std::uint16_t groupFilter) {
  return ReadList<portix::MessageAreaRecord>(
      table, reader, AreaFileName(ListKind::Messages), kMessageAreaRecordLimit, [&](const portix::MessageAreaRecord& area) {
        return InGroup(area.group(), area.extraGroup(0), area.extraGroup(1), area.extraGroup(2),
                       area.inEveryGroup(), groupFilter) &&
               area.readSecurity() <= reader.security && area.writeSecurity() <= reader.security &&
               portix::FlagSetsMet(reader.flags, area.readFlags(), area.readNotFlags()) &&
               portix::FlagSetsMet(reader.flags, area.writeFlags(), area.writeNotFlags());
      });
}

}  // namespace zonepick
