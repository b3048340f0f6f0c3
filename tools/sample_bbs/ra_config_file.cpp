#include "tools/sample_bbs/ra_config_file.h"

#include <algorithm>
#include <vector>

#include "tools/sample_bbs/field_check.h"
#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

namespace {
inline constexpr std::size_t kPathMax = 60;
inline constexpr std::size_t kFunctionKeyCommandMax = 60;
}  // namespace

portix::RaConfig BuildRaConfig(const SystemSpec& item) {
  namespace r = portix::ra_config;
  portix::RaConfig config;
  config.SetU16(r::kConfigVersion, kConfigVersion);
  for (int weekday = 0; weekday < 7; ++weekday) {
    // The sysop takes pages in the evening, and all day at the weekend.
    bool weekend = weekday == 0 || weekday == 6;
    config.SetText(r::kPageStart + 6 * weekday, 5, weekend ? "10:00" : "18:00");
    config.SetText(r::kPageEnd + 6 * weekday, 5, "22:30");
  }
  config.SetText(r::kDisplayFileDir, kPathMax, item.displayFileDir);
  config.SetText(r::kMsgBasePath, kPathMax, item.msgBasePath);
  config.SetText(r::kSystemPath, kPathMax, item.systemPath);
  config.SetText(r::kBbsName, r::kBbsNameMax, item.bbsName);
  config.setLogFileName(item.logFileName);
  config.SetU8(r::kDirectVideo, 1);
  config.SetU8(r::kSnowCheck, 0);
  config.SetU8(r::kTextCommandsAllowed, item.textCommandsAllowed ? 1 : 0);
  config.SetU8(r::kStatusFg, 15);
  config.SetU8(r::kStatusBg, 1);
  config.SetU8(r::kChatMarkerFg, 14);
  config.SetU8(r::kChatMarkerBg, 4);
  config.SetU8(r::kMultiLine, item.multiLine ? 1 : 0);
  config.SetU8(r::kShortLogLines, 0);
  config.SetU8(r::kSwapOnShell, 0);
  config.SetText(r::kNodeFileDir, r::kNodeFileDirMax, item.nodeFileDir);
  for (std::size_t n = 0; n < item.functionKeyCommands.size(); ++n) {
    config.SetText(r::kFunctionKeyCommands + 61 * n, kFunctionKeyCommandMax, item.functionKeyCommands[n]);
  }
  return config;
}

WriteStatus WriteConfigRa(const std::filesystem::path& path, const SystemSpec& item) {
  namespace r = portix::ra_config;
  for (const FieldCheck& check : {FieldCheck{"system path", item.systemPath, kPathMax},
                                  FieldCheck{"BBS name", item.bbsName, r::kBbsNameMax},
                                  FieldCheck{"log file name", item.logFileName, kPathMax},
                                  FieldCheck{"display file directory", item.displayFileDir, kPathMax},
                                  FieldCheck{"message base path", item.msgBasePath, kPathMax},
                                  FieldCheck{"node file directory", item.nodeFileDir, r::kNodeFileDirMax}}) {
    if (WriteStatus status = CheckFits(check); !status.ok()) return status;
  }
  for (const std::string& command : item.functionKeyCommands) {
    if (WriteStatus status = CheckFits({"function-key command", command, kFunctionKeyCommandMax}); !status.ok()) {
      return status;
    }
  }
  return WriteRecord(path, BuildRaConfig(item));
}

portix::ModemConfig BuildModemConfig() {
  portix::ModemConfig modem;
  modem.SetU8(portix::modem_config::kBreakOnPurge, 0);
  modem.SetText(portix::modem_config::kErrorFreeTag, 15, "ARQ/V42BIS");
  return modem;
}

WriteStatus WriteModemRa(const std::filesystem::path& path, const portix::ModemConfig& modem) {
  std::vector<std::uint8_t> bytes(kModemRaFileSize, 0);
  std::copy(modem.Bytes().begin(), modem.Bytes().end(), bytes.begin());
  return WriteBytes(path, bytes);
}

portix::LimitsEntry BuildLimitsEntry(const LimitsSpec& item) {
  namespace l = portix::limits_entry;
  portix::LimitsEntry entry;
  entry.SetU16(l::kSecurity, item.security);
  entry.SetU16(l::kMinutesPerDay, item.minutesPerDay);
  for (std::size_t i = 0; i < item.downloadLimits.size(); ++i) {
    entry.SetU16(l::kDownloadLimits + 2 * i, item.downloadLimits[i]);
  }
  entry.SetU16(l::kOtherSpeedLimit, item.otherSpeedLimit);
  entry.SetU16(l::kLocalLimit, item.localLimit);
  return entry;
}

WriteStatus WriteLimitsRa(const std::filesystem::path& path, std::span<const LimitsSpec> items) {
  std::vector<portix::LimitsEntry> entries;
  for (const LimitsSpec& item : items) entries.push_back(BuildLimitsEntry(item));
  return WriteRecords<portix::LimitsEntry>(path, entries);
}

}  // namespace sample_bbs
