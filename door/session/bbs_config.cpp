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

const char* SystemDirVariable() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return !set("RA") && set("ELEBBS") ? "ELEBBS" : "RA";
}

void FindRaSystemDir() {
  DoorSession& s = Session();
  const char* ra = std::getenv(SystemDirVariable());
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
  struct SpeedField {
    std::uint32_t speed;
    std::size_t offset;
  };
  // The fields came in as the BBS learned faster modems, so they are not in
  // the order of the speeds; 38400 shares its field with every speed that
  // has none of its own.
  static constexpr std::array<SpeedField, 20> kSpeedFields = {{
      {300, 4},     {1200, 6},    {2400, 8},    {4800, 10},   {7200, 12},
      {9600, 14},   {12000, 16},  {14400, 18},  {16800, 20},  {19200, 22},
      {38400, 24},  {21600, 38},  {24000, 40},  {26400, 42},  {28800, 44},
      {57600, 46},  {64000, 48},  {31200, 63},  {33600, 65},  {115200, 67},
  }};
  if (baudRate == 0) return U16(limits_entry::kLocalLimit);
  for (const SpeedField& field : kSpeedFields) {
    // A 16-bit speed holds 115200 as its low 16 bits, as the BBS stores it.
    if (static_cast<std::uint16_t>(field.speed) == baudRate) return U16(field.offset);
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
