#pragma once
// DORINFO1.DEF: the text drop file, lines ended by CR LF. Doors of this kind
// take only the COM port from its fourth line ("COM1"); the other lines are
// written as a BBS writes them so that other doors find what they expect.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

struct DorInfoSpec {
  std::string bbsName = "The Harbour Light BBS";
  std::string sysopName = "Tom Harrow";
  std::string comLine = "COM1";
  std::uint16_t baudRate = 0;
  std::string callerName = "Ann Fletcher";
  std::string location = "Portsmouth, England";
  int graphics = 1;  // 0 plain text, 1 ANSI, 2 AVATAR
  std::uint16_t security = 50;
  std::uint16_t minutesLeft = 60;
};

// The twelve lines of the file, each with its CR LF.
std::string DorInfoText(const DorInfoSpec& item);

WriteStatus WriteDorInfo(const std::filesystem::path& path, const DorInfoSpec& item);
// The default file with another fourth line, which may be anything ("COM0", "").
WriteStatus WriteDorInfo(const std::filesystem::path& path, std::string_view comLine);

}  // namespace sample_bbs
