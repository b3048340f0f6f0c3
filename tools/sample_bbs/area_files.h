#pragma once
// FILES.RA (168-byte records) and MESSAGES.RA (224-byte records): the BBS's
// file and message areas. An area's number is its 1-based record position; it
// belongs to its group, to up to three further groups, or to every group.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "door/session/byte_record.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

inline constexpr std::size_t kAreaNameMax = 40;

namespace file_area_record {
inline constexpr std::size_t kName = 4;          // String[40]
inline constexpr std::size_t kGroup = 111;       // u16
inline constexpr std::size_t kAllGroups = 113;   // u8, 1 = in every group
inline constexpr std::size_t kSecurity = 128;    // u16
inline constexpr std::size_t kExtraGroups = 148; // 3 x u16
inline constexpr std::size_t kSize = 168;
static_assert(kName + 1 + kAreaNameMax <= kGroup && kExtraGroups + 3 * 2 <= kSize);
}  // namespace file_area_record

namespace message_area_record {
inline constexpr std::size_t kName = 4;          // String[40]
inline constexpr std::size_t kSecurity1 = 52;    // u16
inline constexpr std::size_t kSecurity2 = 62;    // u16
inline constexpr std::size_t kGroup = 206;       // u16
inline constexpr std::size_t kExtraGroups = 208; // 3 x u16
inline constexpr std::size_t kAllGroups = 214;   // u8, 1 = in every group
inline constexpr std::size_t kSize = 224;
static_assert(kName + 1 + kAreaNameMax <= kSecurity1 && kAllGroups < kSize);
}  // namespace message_area_record

using FileAreaRecord = portix::ByteRecord<file_area_record::kSize>;
using MessageAreaRecord = portix::ByteRecord<message_area_record::kSize>;

// An empty name writes an unused record, which still takes up its number.
struct FileAreaSpec {
  std::string name{};
  std::uint16_t group = 0;
  bool allGroups = false;
  std::uint16_t security = 0;
  std::array<std::uint16_t, 3> extraGroups{};
};

// A caller needs both security levels to see a message area.
struct MessageAreaSpec {
  std::string name{};
  std::uint16_t group = 0;
  bool allGroups = false;
  std::uint16_t security1 = 0;
  std::uint16_t security2 = 0;
  std::array<std::uint16_t, 3> extraGroups{};
};

FileAreaRecord BuildFileAreaRecord(const FileAreaSpec& item);
MessageAreaRecord BuildMessageAreaRecord(const MessageAreaSpec& item);

// One record per item, in order: items[i] becomes area i + 1.
WriteStatus WriteFileAreas(const std::filesystem::path& path, std::span<const FileAreaSpec> items);
WriteStatus WriteMessageAreas(const std::filesystem::path& path, std::span<const MessageAreaSpec> items);

}  // namespace sample_bbs
