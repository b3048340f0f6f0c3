#pragma once
// CONFIG.RA, MODEM.RA and LIMITS.RA of a small RemoteAccess 2.x system, with
// the fields a door reads set to what a working system holds.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "door/session/ra_config.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

// A version of the 2.x line; the door rejects anything below 512.
inline constexpr std::uint16_t kConfigVersion = 0x0250;

struct SystemSpec {
  // Directories end in the separator, as the BBS stores them.
  std::string systemPath{};
  std::string bbsName = "The Harbour Light BBS";
  std::string logFileName{};
  std::string displayFileDir{};
  std::string msgBasePath{};
  std::string nodeFileDir{};  // empty: node files in the system directory
  bool multiLine = false;
  bool textCommandsAllowed = false;  // Ctrl+X commands in text files run
  // The sysop's Alt+F1..Alt+F10 commands (at most 60 characters each).
  std::array<std::string, 10> functionKeyCommands{};
};

portix::RaConfig BuildRaConfig(const SystemSpec& item);

// Fails without writing when a path or the name is longer than its field.
WriteStatus WriteConfigRa(const std::filesystem::path& path, const SystemSpec& item);

// The size of MODEM.RA as the BBS's newer versions write it: the record the
// door reads, then settings of theirs it does not (zero here).
inline constexpr std::size_t kModemRaFileSize = 1287;
static_assert(kModemRaFileSize > portix::modem_config::kSize);

// An error-correcting modem that sends no break on purge.
portix::ModemConfig BuildModemConfig();
// The record and zeros up to kModemRaFileSize.
WriteStatus WriteModemRa(const std::filesystem::path& path, const portix::ModemConfig& modem);

struct LimitsSpec {
  std::uint16_t security = 0;
  std::uint16_t minutesPerDay = 0;
  // Kilobytes at 300, 1200, 2400, 4800, 7200, 9600, 12000, 14400, 16800, 19200 bps.
  std::array<std::uint16_t, 10> downloadLimits{};
  std::uint16_t otherSpeedLimit = 0;
  std::uint16_t localLimit = 0;
};

portix::LimitsEntry BuildLimitsEntry(const LimitsSpec& item);
WriteStatus WriteLimitsRa(const std::filesystem::path& path, std::span<const LimitsSpec> items);

}  // namespace sample_bbs
