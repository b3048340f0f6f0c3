#pragma once
// EXITINFO.BBS: the caller's exit-information record of RemoteAccess 2.x, 2363
// bytes. The BBS writes it before starting a door and reads it back afterwards;
// the kit holds it whole and changes only the fields below.

#include "door/session/byte_record.h"

namespace portix {

namespace exit_info {
// Offsets of the fields the kit reads or writes.
inline constexpr std::size_t kBaudRate = 0;        // u16, 0 = local session
inline constexpr std::size_t kTotalCalls = 2;      // i32
inline constexpr std::size_t kLastCaller = 6;      // String[35]
inline constexpr std::size_t kUserName = 241;      // String[35]
inline constexpr std::size_t kLocation = 277;      // String[25]
inline constexpr std::size_t kAddress1 = 354;      // String[50]
inline constexpr std::size_t kAddress2 = 405;      // String[50]
inline constexpr std::size_t kAddress3 = 456;      // String[50]
inline constexpr std::size_t kHandle = 507;        // String[35]
inline constexpr std::size_t kComment = 543;       // String[80]
inline constexpr std::size_t kDataPhone = 628;     // String[15]
inline constexpr std::size_t kVoicePhone = 644;    // String[15]
inline constexpr std::size_t kLastTime = 660;      // String[5]
inline constexpr std::size_t kLastDate = 666;      // String[8]
inline constexpr std::size_t kAttribute = 675;     // u8, bit 3: ANSI
inline constexpr std::size_t kAttribute2 = 676;    // u8, bit 1: AVATAR
inline constexpr std::size_t kFlags = 677;         // 4 x u8
inline constexpr std::size_t kCredit = 681;        // i32
inline constexpr std::size_t kMsgsPosted = 689;    // u16
inline constexpr std::size_t kSecurity = 691;      // u16
inline constexpr std::size_t kHighRead = 693;      // i32
inline constexpr std::size_t kTimesCalled = 697;   // i32
inline constexpr std::size_t kUploads = 701;       // i32
inline constexpr std::size_t kDownloads = 705;     // i32
inline constexpr std::size_t kUploadsK = 709;      // i32
inline constexpr std::size_t kDownloadsK = 713;    // i32
inline constexpr std::size_t kElapsed = 721;       // i16, minutes used today
inline constexpr std::size_t kScreenLength = 723;  // u16
inline constexpr std::size_t kUserGroup = 726;     // u16
inline constexpr std::size_t kFirstDate = 1128;    // String[8]
inline constexpr std::size_t kBirthDate = 1137;    // String[8]
inline constexpr std::size_t kSubscriptionDate = 1146;  // String[8]
inline constexpr std::size_t kLanguage = 1156;     // u8
inline constexpr std::size_t kDateFormat = 1157;   // u8
inline constexpr std::size_t kForwardTo = 1158;    // String[35]
inline constexpr std::size_t kMsgArea = 1194;      // u16
inline constexpr std::size_t kFileArea = 1196;     // u16
inline constexpr std::size_t kDefaultProtocol = 1198;  // char
inline constexpr std::size_t kFileGroup = 1199;    // u16
inline constexpr std::size_t kSex = 1202;          // u8
inline constexpr std::size_t kMsgGroup = 1207;     // u16
inline constexpr std::size_t kEventStatus = 1257;  // u8
inline constexpr std::size_t kEventTime = 1258;    // String[5]
inline constexpr std::size_t kEventErrorLevel = 1264;  // u8
inline constexpr std::size_t kTimeLimit = 1293;    // u16, minutes left
inline constexpr std::size_t kUserRecord = 1299;   // i16
inline constexpr std::size_t kNumberPages = 1303;  // u16
inline constexpr std::size_t kDownloadLimit = 1305;  // u16, kilobytes
inline constexpr std::size_t kWriteTime = 1307;    // String[5], "HH:MM"
inline constexpr std::size_t kWantsChat = 1317;    // bool
inline constexpr std::size_t kErrorFreeConnect = 1971;  // bool
inline constexpr std::size_t kSysopNext = 1972;    // bool
inline constexpr std::size_t kEmsiSession = 1973;  // bool
inline constexpr std::size_t kEmsiRequests = 2097; // String[40]
inline constexpr std::size_t kEmsiSoftware = 2138; // String[40]
inline constexpr std::size_t kStatusPage = 2263;   // u8, 10 = none
inline constexpr std::size_t kRipMode = 2276;      // bool
inline constexpr std::size_t kSize = 2363;
static_assert(kRipMode < kSize && kEmsiSoftware + 41 <= kSize);
}  // namespace exit_info

class ExitInfo : public ByteRecord<exit_info::kSize> {
 public:
  std::uint16_t baudRate() const { return U16(exit_info::kBaudRate); }
  std::string userName() const { return Text(exit_info::kUserName, 35); }
  std::string location() const { return Text(exit_info::kLocation, 25); }
  std::string handle() const { return Text(exit_info::kHandle, 35); }
  std::uint8_t attribute() const { return U8(exit_info::kAttribute); }
  std::uint8_t attribute2() const { return U8(exit_info::kAttribute2); }
  // Flag sets A to D, set A in the low byte (bit 0 of each byte first).
  std::uint32_t flags() const { return static_cast<std::uint32_t>(I32(exit_info::kFlags)); }
  std::uint16_t security() const { return U16(exit_info::kSecurity); }
  std::int16_t elapsed() const { return I16(exit_info::kElapsed); }
  std::uint16_t screenLength() const { return U16(exit_info::kScreenLength); }
  std::uint8_t language() const { return U8(exit_info::kLanguage); }
  std::uint8_t dateFormat() const { return U8(exit_info::kDateFormat); }
  std::uint16_t msgArea() const { return U16(exit_info::kMsgArea); }
  std::uint16_t fileArea() const { return U16(exit_info::kFileArea); }
  std::uint16_t fileGroup() const { return U16(exit_info::kFileGroup); }
  std::uint16_t msgGroup() const { return U16(exit_info::kMsgGroup); }
  std::uint16_t timeLimit() const { return U16(exit_info::kTimeLimit); }
  std::uint16_t downloadLimit() const { return U16(exit_info::kDownloadLimit); }
  std::string writeTime() const { return Text(exit_info::kWriteTime, 5); }
  std::uint8_t statusPage() const { return U8(exit_info::kStatusPage); }
  bool ripMode() const { return U8(exit_info::kRipMode) != 0; }

  void setBaudRate(std::uint16_t v) { SetU16(exit_info::kBaudRate, v); }
  void setUserName(std::string_view v) { SetText(exit_info::kUserName, 35, v); }
  void setHandle(std::string_view v) { SetText(exit_info::kHandle, 35, v); }
  void setAttribute(std::uint8_t v) { SetU8(exit_info::kAttribute, v); }
  void setAttribute2(std::uint8_t v) { SetU8(exit_info::kAttribute2, v); }
  void setUserRecord(std::int16_t v) { SetI16(exit_info::kUserRecord, v); }
  void setSecurity(std::uint16_t v) { SetU16(exit_info::kSecurity, v); }
  void setElapsed(std::int16_t v) { SetI16(exit_info::kElapsed, v); }
  void setLanguage(std::uint8_t v) { SetU8(exit_info::kLanguage, v); }
  void setMsgArea(std::uint16_t v) { SetU16(exit_info::kMsgArea, v); }
  void setFileArea(std::uint16_t v) { SetU16(exit_info::kFileArea, v); }
  void setFileGroup(std::uint16_t v) { SetU16(exit_info::kFileGroup, v); }
  void setMsgGroup(std::uint16_t v) { SetU16(exit_info::kMsgGroup, v); }
  void setTimeLimit(std::uint16_t v) { SetU16(exit_info::kTimeLimit, v); }
  void setDownloadLimit(std::uint16_t v) { SetU16(exit_info::kDownloadLimit, v); }
  void setWriteTime(std::string_view v) { SetText(exit_info::kWriteTime, 5, v); }
  void setStatusPage(std::uint8_t v) { SetU8(exit_info::kStatusPage, v); }
  void setScreenLength(std::uint16_t v) { SetU16(exit_info::kScreenLength, v); }
  void setRipMode(bool v) { SetU8(exit_info::kRipMode, v ? 1 : 0); }
};

}  // namespace portix
