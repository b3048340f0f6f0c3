#pragma once
// FILES.RA (168-byte records) and MESSAGES.RA (224-byte records): the BBS's
// file and message areas. An area's number is its 1-based record position; it
// belongs to its group, to up to three further groups, or to every group. The
// flag sets are those of door/session/area_records.h (set A in the low byte).

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "door/session/area_records.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

using portix::kAreaNameMax;
namespace file_area_record = portix::file_area_record;
namespace message_area_record = portix::message_area_record;
using portix::FileAreaRecord;
using portix::MessageAreaRecord;

// An empty name writes an unused record, which still takes up its number.
struct FileAreaSpec {
  std::string name{};
  std::uint16_t group = 0;
  bool allGroups = false;
  std::uint16_t security = 0;
  std::array<std::uint16_t, 3> extraGroups{};
  std::string password{};
  portix::FlagSets flags = 0;
  portix::FlagSets notFlags = 0;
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
};

FileAreaRecord BuildFileAreaRecord(const FileAreaSpec& item);
MessageAreaRecord BuildMessageAreaRecord(const MessageAreaSpec& item);

// One record per item, in order: items[i] becomes area i + 1.
WriteStatus WriteFileAreas(const std::filesystem::path& path, std::span<const FileAreaSpec> items);
WriteStatus WriteMessageAreas(const std::filesystem::path& path, std::span<const MessageAreaSpec> items);

}  // namespace sample_bbs
