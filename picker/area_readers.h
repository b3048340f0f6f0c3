#pragma once
// Reading the groups and areas a caller may use from the BBS's files into the
// selection table.
//
// Each reader fills the table from row 1 in file order (the caller clears it
// first) with the record's name cut to the list's column width and the number
// it goes by (door/session/record_numbering.h): its own number in a file whose
// records carry numbers, where a record numbered 0 is not listed, else its
// 1-based position. It returns false only when its file cannot be opened; a
// file with no usable record gives an empty table. The file's records are its
// whole ones: a partial record at its end is not read. An I/O error inside an
// opened file ends the program as a run-time error. Reading stops when the
// table's 1000 rows are full.
//
// A record is listed when its name is not empty, the caller's security level
// reaches its levels and the caller meets its flag sets; an area must also be
// in the wanted group (its group or one of its three further groups equal the
// filter, a group's number, or bit 0 of its every-group byte is set). A file
// area with a password is not listed at all: the BBS asks for the password
// when the caller enters it there.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/session/area_records.h"
#include "picker/area_table.h"
#include "picker/command_line.h"

namespace zonepick {

// Records considered at most in each file.
inline constexpr std::size_t kGroupRecordLimit = 1399;
inline constexpr std::size_t kFileAreaRecordLimit = 999;
inline constexpr std::size_t kMessageAreaRecordLimit = 1399;

// Who the lists are read for, and where.
struct ListReader {
  std::string systemDir;          // the BBS's system directory, with its separator
  std::uint16_t security = 0;     // the caller's level
  portix::FlagSets flags = 0;     // the caller's flag sets
  std::uint8_t columnWidth = 40;  // names are cut to this many characters
};

// The reader for the session's caller.
ListReader ReaderForCaller(std::uint8_t columnWidth);

// The files the lists come from: FGROUPS.RA or MGROUPS.RA, FILES.RA or
// MESSAGES.RA.
std::string_view GroupFileName(ListKind kind);
std::string_view AreaFileName(ListKind kind);
// Of the files a run reads (the group file unless its list is skipped, then
// the area file), those that are not in the reader's system directory.
std::vector<std::string> MissingListFiles(const ListReader& reader, ListKind kind, bool skipGroups);
// Where a reader looks for fileName, and why it could not open it there
// (platform::WhyOpenFails).
std::string ListFilePath(const ListReader& reader, std::string_view fileName);
std::string WhyListFileFails(const ListReader& reader, std::string_view fileName);

// FGROUPS.RA for file groups, MGROUPS.RA for message groups.
bool ReadGroups(AreaTable& table, const ListReader& reader, ListKind kind);
// FILES.RA, the areas of group groupFilter.
bool ReadFileAreas(AreaTable& table, const ListReader& reader, std::uint16_t groupFilter);
// MESSAGES.RA, the areas of group groupFilter.
bool ReadMessageAreas(AreaTable& table, const ListReader& reader, std::uint16_t groupFilter);

}  // namespace zonepick
