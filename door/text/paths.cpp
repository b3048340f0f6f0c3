#include "door/text/paths.h"

#include "door/text/blanks.h"
#include "door/text/pstring.h"
#include "platform/dos_file.h"

namespace portix {

std::string AddBackslash(std::string_view directory) {
  std::string result = StripBlanks(directory);
  if (result.empty()) return result;
  const char last = result.back();
  if (last == '\\' || last == '/' || last == ':') return result;
  return CutText(result + '\\');
}

std::string ExpandPath(std::string_view path, std::string_view currentDirectory) {
  const bool fromRoot = !path.empty() && (path[0] == '\\' || path[0] == '/');
  const bool hasDrive = path.size() >= 2 && path[1] == ':';
  if (fromRoot || hasDrive) return std::string(path);
  std::string expanded(currentDirectory);
  if (expanded.empty() || (expanded.back() != '/' && expanded.back() != '\\')) expanded += '/';
  return expanded + std::string(path);
}

std::string ExpandPath(std::string_view path) { return ExpandPath(path, platform::CurrentDirectory()); }

}  // namespace portix
