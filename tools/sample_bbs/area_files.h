#pragma once
// FILES.RA (168-byte records) and MESSAGES.RA (224-byte records): the BBS's
// file and message areas, each record with its own number (record_numbers.h).
// An area belongs to its group, to up to three further groups, or to every
// group; a file area keeps its files in a directory of its own. The flag sets
// are those of door/session/area_records.h (set A in the low byte).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "door/session/area_records.h"
#include "tools/sample_bbs/record_numbers.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

using portix::kAreaNameMax;
namespace file_area_record = portix::file_area_record;
namespace message_area_record = portix::message_area_record;
using portix::FileAreaRecord;
using portix::MessageAreaRecord;

// An empty name writes an unused record, which still takes up its position.
struct FileAreaSpec {
  std::string name{};
  std::uint16_t group = 0;
  bool allGroups = false;
  std::uint16_t security = 0;
  std::array<std::uint16_t, 3> extraGroups{};
  std::string password{};
  portix::FlagSets flags = 0;
  portix::FlagSets notFlags = 0;
  std::optional<std::uint16_t> number{};  // the record's own number; unset: as the file's numbering says
  std::string filePath{};                 // the area's directory, with its separator (at most 40 characters)
};

// A caller needs both security levels to see a message area.
struct MessageAreaSpec {
  std::string name{};
  std::uint16_t group = 0;
  bool allGroups = false;
  std::uint16_t security1 = 0;
  std::uint16_t security2 = 0;
  std::array<std::uint16_t, 3> extraGroups{};
  portix::FlagSets readFlags = 0;
  portix::FlagSets readNotFlags = 0;
  portix::FlagSets writeFlags = 0;
  portix::FlagSets writeNotFlags = 0;
  std::optional<std::uint16_t> number{};  // the record's own number; unset: as the file's numbering says
};

// The records with the item's own number, or 0 there when it names none.
FileAreaRecord BuildFileAreaRecord(const FileAreaSpec& item);
MessageAreaRecord BuildMessageAreaRecord(const MessageAreaSpec& item);

// One record per item, in order: items[i] is the file's record i + 1.
WriteStatus WriteFileAreas(const std::filesystem::path& path, std::span<const FileAreaSpec> items,
                           Numbering numbering = Numbering::Own);
WriteStatus WriteMessageAreas(const std::filesystem::path& path, std::span<const MessageAreaSpec> items,
                              Numbering numbering = Numbering::Own);

}  // namespace sample_bbs
