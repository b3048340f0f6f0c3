#pragma once
// The caller's EXITINFO.BBS as the BBS writes it before starting a door: a
// believable caller with the facts a door reads filled in.

#include <cstdint>
#include <filesystem>
#include <string>

#include "door/session/exit_info.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

inline constexpr std::uint8_t kAnsiBit = 0x08;    // exitInfo.attribute
inline constexpr std::uint8_t kAvatarBit = 0x02;  // exitInfo.attribute2

struct CallerSpec {
  std::string userName = "Ann Fletcher";
  std::string handle = "Annie";
  std::string location = "Portsmouth, England";
  std::uint16_t baudRate = 0;  // 0: a local session
  std::uint16_t security = 50;
  bool ansi = true;
  bool avatar = false;
  std::uint8_t language = 1;
  std::uint16_t timeLimit = 60;  // minutes left
  std::uint16_t fileGroup = 1;
  std::uint16_t fileArea = 1;
  std::uint16_t msgGroup = 1;
  std::uint16_t msgArea = 1;
};

// The fields above, plus fixed history (dates, counters, phones) that
// does not depend on today's date. The status bar starts on page 1, as the BBS
// leaves it.
portix::ExitInfo BuildExitInfo(const CallerSpec& item);

WriteStatus WriteExitInfoFile(const std::filesystem::path& path, const portix::ExitInfo& exitInfo);

}  // namespace sample_bbs
