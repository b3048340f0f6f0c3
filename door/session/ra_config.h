#pragma once
// CONFIG.RA and MODEM.RA of RemoteAccess 2.x, held whole. The kit reads the
// fields below; the other bytes are kept in memory untouched and never written.

#include "door/session/byte_record.h"

namespace portix {

namespace ra_config {
inline constexpr std::size_t kConfigVersion = 0;      // u16, below 512 is too old
inline constexpr std::size_t kPageStart = 595;        // 7 x String[5], Sunday first
inline constexpr std::size_t kPageEnd = 637;          // 7 x String[5]
inline constexpr std::size_t kDisplayFileDir = 812;   // String[60]
inline constexpr std::size_t kMsgBasePath = 995;      // String[60]
inline constexpr std::size_t kSystemPath = 1056;      // String[60]
inline constexpr std::size_t kBbsName = 1258;         // String[30]
inline constexpr std::size_t kLogFileName = 1410;     // String[60]
inline constexpr std::size_t kDirectVideo = 1475;     // u8
inline constexpr std::size_t kSnowCheck = 1476;       // u8
inline constexpr std::size_t kTextCommandsAllowed = 1496;  // u8
inline constexpr std::size_t kStatusFg = 1524;        // u8
inline constexpr std::size_t kStatusBg = 1525;        // u8
inline constexpr std::size_t kChatMarkerFg = 1528;    // u8
inline constexpr std::size_t kChatMarkerBg = 1529;    // u8
inline constexpr std::size_t kMultiLine = 1538;       // u8
inline constexpr std::size_t kShortLogLines = 1547;   // u8
inline constexpr std::size_t kFunctionKeyCommands = 1552;  // 10 x String[60], 61 bytes apart
inline constexpr std::size_t kSwapOnShell = 3026;     // u8
inline constexpr std::size_t kNodeFileDir = 3027;     // String[60]
inline constexpr std::size_t kSize = 6331;
inline constexpr std::uint16_t kMinimumVersion = 512;
inline constexpr std::size_t kBbsNameMax = 30;
inline constexpr std::size_t kNodeFileDirMax = 60;
static_assert(kFunctionKeyCommands + 10 * 61 <= kSwapOnShell && kNodeFileDir + 61 <= kSize);
}  // namespace ra_config

class RaConfig : public ByteRecord<ra_config::kSize> {
 public:
  std::uint16_t configVersion() const { return U16(ra_config::kConfigVersion); }
  std::string pageStart(int weekday) const { return Text(ra_config::kPageStart + 6 * weekday, 5); }
  std::string pageEnd(int weekday) const { return Text(ra_config::kPageEnd + 6 * weekday, 5); }
  std::string displayFileDir() const { return Text(ra_config::kDisplayFileDir, 60); }
  std::string msgBasePath() const { return Text(ra_config::kMsgBasePath, 60); }
  std::string systemPath() const { return Text(ra_config::kSystemPath, 60); }
  std::string bbsName() const { return Text(ra_config::kBbsName, ra_config::kBbsNameMax); }
  std::string logFileName() const { return Text(ra_config::kLogFileName, 60); }
  bool directVideo() const { return U8(ra_config::kDirectVideo) != 0; }
  bool snowCheck() const { return U8(ra_config::kSnowCheck) != 0; }
  bool textCommandsAllowed() const { return U8(ra_config::kTextCommandsAllowed) != 0; }
  std::uint8_t statusFg() const { return U8(ra_config::kStatusFg); }
  std::uint8_t statusBg() const { return U8(ra_config::kStatusBg); }
  std::uint8_t chatMarkerFg() const { return U8(ra_config::kChatMarkerFg); }
  std::uint8_t chatMarkerBg() const { return U8(ra_config::kChatMarkerBg); }
  bool multiLine() const { return U8(ra_config::kMultiLine) != 0; }
  bool shortLogLines() const { return U8(ra_config::kShortLogLines) != 0; }
  // n = 1..10 for Alt-F1 .. Alt-F10.
  std::string functionKeyCommand(int n) const { return Text(ra_config::kFunctionKeyCommands + 61 * (n - 1), 60); }
  bool swapOnShell() const { return U8(ra_config::kSwapOnShell) != 0; }
  std::string nodeFileDir() const { return Text(ra_config::kNodeFileDir, ra_config::kNodeFileDirMax); }

  void setLogFileName(std::string_view v) { SetText(ra_config::kLogFileName, 60, v); }
  void setBbsName(std::string_view v) { SetText(ra_config::kBbsName, ra_config::kBbsNameMax, v); }
};

namespace modem_config {
inline constexpr std::size_t kBreakOnPurge = 10;    // u8
inline constexpr std::size_t kErrorFreeTag = 843;   // String[15]
inline constexpr std::size_t kSize = 1159;
static_assert(kErrorFreeTag + 16 <= kSize);
}  // namespace modem_config

class ModemConfig : public ByteRecord<modem_config::kSize> {
 public:
  bool breakOnPurge() const { return U8(modem_config::kBreakOnPurge) != 0; }
  std::string errorFreeTag() const { return Text(modem_config::kErrorFreeTag, 15); }
};

namespace limits_entry {
inline constexpr std::size_t kSecurity = 0;        // u16
inline constexpr std::size_t kMinutesPerDay = 2;   // u16
inline constexpr std::size_t kDownloadLimits = 4;  // 10 x u16 at 300..19200 bps
inline constexpr std::size_t kOtherSpeedLimit = 24;  // u16, also 38400 bps
inline constexpr std::size_t kLocalLimit = 26;     // u16
// Faster speeds have u16 limits of their own between 38 and 68
// (LimitsEntry::downloadLimitAt).
inline constexpr std::size_t kSize = 80;
}  // namespace limits_entry

class LimitsEntry : public ByteRecord<limits_entry::kSize> {
 public:
  std::uint16_t security() const { return U16(limits_entry::kSecurity); }
  std::uint16_t minutesPerDay() const { return U16(limits_entry::kMinutesPerDay); }
  // The download limit that applies at a connect speed (0 = local): the
  // speed's own field, or offset 24 for a speed without one.
  std::uint16_t downloadLimitAt(std::uint16_t baudRate) const;
};

}  // namespace portix
