#include "door/session/bbs_config.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "door/session/door_session.h"
#include "door/session/startup_message.h"
#include "door/text/paths.h"
#include "platform/dos_file.h"
#include "platform/halt.h"

namespace portix {

using platform::DosFile;
using platform::FileAccess;
using platform::FileSharing;

namespace {

// The kit's configuration files are looked for in the node's start directory
// first, then in the BBS's system directory.
std::optional<DosFile> OpenConfigFile(std::string_view startName, std::string_view systemName) {
  const DoorSession& s = Session();
  auto file = DosFile::Open(s.startDir + std::string(startName), FileAccess::Read, FileSharing::DenyWrite);
  if (!file) file = DosFile::Open(s.systemDir + std::string(systemName), FileAccess::Read, FileSharing::DenyWrite);
  return file;
}

// Reads up to the record's size from the start of the file over the record; a
// shorter file overwrites only its own length, which is returned.
template <typename Record>
std::size_t ReadRecordPrefix(DosFile& file, Record& record) {
  std::array<std::uint8_t, Record::kSize> bytes{};
  std::size_t count = file.Read(bytes);
  std::copy_n(bytes.begin(), count, record.Bytes().begin());
  file.Close();
  return count;
}

}  // namespace

void FindRaSystemDir() {
  DoorSession& s = Session();
  const char* ra = std::getenv("RA");
  s.systemDir = ra ? std::string(ra) : std::string();
  if (!s.systemDir.empty()) s.systemDir = AddBackslash(s.systemDir);
  ReadRaConfig();
}

void ReadRaConfig() {
  DoorSession& s = Session();
  if (auto file = OpenConfigFile("Config.Ra", "Config.RA")) {
    const std::size_t count = ReadRecordPrefix(*file, s.raConfig);
    s.configLoaded = true;
    if (count > ra_config::kLogFileName) s.defaultLogFileName.clear();
  } else {
    ShowLine("\xFE Error opening CONFIG.RA!");
  }
  s.systemDir = AddBackslash(s.raConfig.systemPath());
  // Expanded now: the record must go back to this file, whatever directory
  // a program run meanwhile leaves current.
  if (!s.raConfig.multiLine()) s.exitInfoPath = ExpandPath(s.systemDir + "EXITINFO.BBS");
  if (s.raConfig.configVersion() < ra_config::kMinimumVersion) {
    s.bbsFound = false;
    return;
  }
  if (auto file = OpenConfigFile("Modem.Ra", "Modem.RA")) {
    ReadRecordPrefix(*file, s.modemConfig);
    s.modemLoaded = true;
  } else {
    ShowLine("\xFE Error opening MODEM.RA");
  }
}

std::uint16_t LimitsEntry::downloadLimitAt(std::uint16_t baudRate) const {
  static constexpr std::array<std::uint16_t, 10> kSpeeds = {300, 1200, 2400, 4800, 7200,
                                                            9600, 12000, 14400, 16800, 19200};
  if (baudRate == 0) return U16(limits_entry::kLocalLimit);
  for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
    if (kSpeeds[i] == baudRate) return U16(limits_entry::kDownloadLimits + 2 * i);
  }
  return U16(limits_entry::kOtherSpeedLimit);
}

void ApplyLimits(std::uint16_t level) {
  DoorSession& s = Session();
  if (auto file = OpenConfigFile("LIMITS.RA", "LIMITS.RA")) {
    LimitsEntry best;
    LimitsEntry entry;
    const std::uint64_t size = file->Size();
    for (std::uint64_t at = 0; at < size; at += LimitsEntry::kSize) {
      // A short last entry is a damaged file: the read fails as on DOS.
      if (size - at < LimitsEntry::kSize) platform::RunTimeError(platform::kDiskReadError);
      file->ReadExact(entry.Bytes());
      if (entry.security() > best.security() && entry.security() <= level) best = entry;
    }
    file->Close();
    const int minutes = best.minutesPerDay();
    const int elapsed = s.exitInfo.elapsed();
    s.exitInfo.setTimeLimit(minutes > elapsed ? static_cast<std::uint16_t>(minutes - elapsed) : 1);
    s.exitInfo.setDownloadLimit(best.downloadLimitAt(s.exitInfo.baudRate()));
  }
  s.exitInfo.setSecurity(level);
}

}  // namespace portix
