#pragma once
// The BBS's group and area files of RemoteAccess 2.x: FGROUPS.RA and MGROUPS.RA
// (153-byte group records), FILES.RA (168-byte file areas) and MESSAGES.RA
// (224-byte message areas). Each record starts with its own number (u16 at
// offset 0, 0 = unused) in the files of the BBS's newer versions, and holds 0
// there in older ones (door/session/record_numbering.h says which number a
// record goes by). Only the fields below are interpreted; every other byte
// stays as the BBS wrote it. Text fields are read in place (valid while the
// record lives).
//
// Access: a caller has the flag sets A to D (exitInfo flags, 4 bytes, bit 0 of
// each byte first). A record names a flag set the caller must have all of and
// a not-flag set he must have none of.

#include <cstdint>
#include <string>
#include <string_view>

#include "door/session/byte_record.h"

namespace portix {

// Flag sets A to D as 32 bits: set A in bits 0-7, set D in bits 24-31.
using FlagSets = std::uint32_t;

inline constexpr std::size_t kAreaNameMax = 40;

// The record's own number, the same place in every group and area record.
inline constexpr std::size_t kRecordNumber = 0;  // u16

namespace group_record {
inline constexpr std::size_t kName = 2;       // String[40]
inline constexpr std::size_t kSecurity = 43;  // u16, level needed to see the group
inline constexpr std::size_t kFlags = 45;     // 4 x u8
inline constexpr std::size_t kNotFlags = 49;  // 4 x u8
inline constexpr std::size_t kSize = 153;
static_assert(kName + 1 + kAreaNameMax == kSecurity && kNotFlags + 4 <= kSize);
}  // namespace group_record

namespace file_area_record {
inline constexpr std::size_t kName = 4;           // String[40]
inline constexpr std::size_t kFilePath = 46;      // String[40], the area's directory (the BBS's own)
inline constexpr std::size_t kPassword = 91;      // String[15]
inline constexpr std::size_t kGroup = 111;        // u16
inline constexpr std::size_t kAllGroups = 113;    // u8, bit 0 = in every group
inline constexpr std::size_t kSecurity = 128;     // u16
inline constexpr std::size_t kFlags = 130;        // 4 x u8
inline constexpr std::size_t kNotFlags = 134;     // 4 x u8
inline constexpr std::size_t kExtraGroups = 148;  // 3 x u16
inline constexpr std::size_t kFilePathMax = 40;
inline constexpr std::size_t kPasswordMax = 15;
inline constexpr std::size_t kSize = 168;
static_assert(kName + 1 + kAreaNameMax < kFilePath && kFilePath + 1 + kFilePathMax <= kPassword);
static_assert(kPassword + 1 + kPasswordMax <= kGroup);
static_assert(kNotFlags + 4 <= kExtraGroups && kExtraGroups + 3 * 2 <= kSize);
}  // namespace file_area_record

namespace message_area_record {
inline constexpr std::size_t kName = 4;             // String[40]
inline constexpr std::size_t kReadSecurity = 52;    // u16
inline constexpr std::size_t kReadFlags = 54;       // 4 x u8
inline constexpr std::size_t kReadNotFlags = 58;    // 4 x u8
inline constexpr std::size_t kWriteSecurity = 62;   // u16
inline constexpr std::size_t kWriteFlags = 64;      // 4 x u8
inline constexpr std::size_t kWriteNotFlags = 68;   // 4 x u8
inline constexpr std::size_t kGroup = 206;          // u16
inline constexpr std::size_t kExtraGroups = 208;    // 3 x u16
inline constexpr std::size_t kAllGroups = 214;      // u8, bit 0 = in every group
inline constexpr std::size_t kSize = 224;
static_assert(kName + 1 + kAreaNameMax <= kReadSecurity && kWriteNotFlags + 4 <= kGroup);
static_assert(kExtraGroups + 3 * 2 == kAllGroups && kAllGroups < kSize);
}  // namespace message_area_record

// Flag-set fields and the rule they follow, shared by the three records.
template <std::size_t Size>
class AccessRecord : public ByteRecord<Size> {
 public:
  std::uint16_t number() const { return this->U16(kRecordNumber); }
  FlagSets FlagsAt(std::size_t at) const { return static_cast<FlagSets>(this->I32(at)); }
  void SetFlagsAt(std::size_t at, FlagSets flags) { this->SetI32(at, static_cast<std::int32_t>(flags)); }
};

// The caller has every flag of flags and none of notFlags.
inline bool FlagSetsMet(FlagSets callerFlags, FlagSets flags, FlagSets notFlags) {
  return (flags & ~callerFlags) == 0 && (notFlags & callerFlags) == 0;
}

class GroupRecord : public AccessRecord<group_record::kSize> {
 public:
  std::string_view name() const { return TextView(group_record::kName, kAreaNameMax); }
  std::uint16_t security() const { return U16(group_record::kSecurity); }
  FlagSets flags() const { return FlagsAt(group_record::kFlags); }
  FlagSets notFlags() const { return FlagsAt(group_record::kNotFlags); }
};

class FileAreaRecord : public AccessRecord<file_area_record::kSize> {
 public:
  std::string_view name() const { return TextView(file_area_record::kName, kAreaNameMax); }
  std::string_view password() const { return TextView(file_area_record::kPassword, file_area_record::kPasswordMax); }
  std::uint16_t group() const { return U16(file_area_record::kGroup); }
  // The byte's other bits are other options of the area.
  bool inEveryGroup() const { return (U8(file_area_record::kAllGroups) & 0x01) != 0; }
  std::string_view filePath() const { return TextView(file_area_record::kFilePath, file_area_record::kFilePathMax); }
  std::uint16_t security() const { return U16(file_area_record::kSecurity); }
  FlagSets flags() const { return FlagsAt(file_area_record::kFlags); }
  FlagSets notFlags() const { return FlagsAt(file_area_record::kNotFlags); }
  std::uint16_t extraGroup(int i) const { return U16(file_area_record::kExtraGroups + 2 * i); }  // i = 0..2
};

class MessageAreaRecord : public AccessRecord<message_area_record::kSize> {
 public:
  std::string_view name() const { return TextView(message_area_record::kName, kAreaNameMax); }
  std::uint16_t readSecurity() const { return U16(message_area_record::kReadSecurity); }
  FlagSets readFlags() const { return FlagsAt(message_area_record::kReadFlags); }
  FlagSets readNotFlags() const { return FlagsAt(message_area_record::kReadNotFlags); }
  std::uint16_t writeSecurity() const { return U16(message_area_record::kWriteSecurity); }
  FlagSets writeFlags() const { return FlagsAt(message_area_record::kWriteFlags); }
  FlagSets writeNotFlags() const { return FlagsAt(message_area_record::kWriteNotFlags); }
  std::uint16_t group() const { return U16(message_area_record::kGroup); }
  std::uint16_t extraGroup(int i) const { return U16(message_area_record::kExtraGroups + 2 * i); }  // i = 0..2
  bool inEveryGroup() const { return (U8(message_area_record::kAllGroups) & 0x01) != 0; }
};

}  // namespace portix
