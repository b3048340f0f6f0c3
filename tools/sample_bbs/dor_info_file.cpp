#include "tools/sample_bbs/dor_info_file.h"

#include <utility>

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

namespace {

// First and last name as DORINFO1.DEF carries them: split at the first blank.
std::pair<std::string, std::string> SplitName(std::string_view name) {
  std::size_t blank = name.find(' ');
  if (blank == std::string_view::npos) return {std::string(name), ""};
  return {std::string(name.substr(0, blank)), std::string(name.substr(blank + 1))};
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::string DorInfoText(const DorInfoSpec& item) {
  auto [sysopFirst, sysopLast] = SplitName(item.sysopName);
  auto [callerFirst, callerLast] = SplitName(item.callerName);
  const std::string lines[] = {
      item.bbsName,
      Upper(sysopFirst),
      Upper(sysopLast),
      item.comLine,
      std::to_string(item.baudRate) + " BAUD,N,8,1",
      " 0",
      Upper(callerFirst),
      Upper(callerLast),
      item.location,
      std::to_string(item.graphics),
      std::to_string(item.security),
      std::to_string(item.minutesLeft),
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

WriteStatus WriteDorInfo(const std::filesystem::path& path, const DorInfoSpec& item) {
  return WriteText(path, DorInfoText(item));
}

WriteStatus WriteDorInfo(const std::filesystem::path& path, std::string_view comLine) {
  DorInfoSpec item;
  item.comLine = comLine;
  return WriteDorInfo(path, item);
}

}  // namespace sample_bbs
