#include "door/text/paths.h"

#include "door/text/blanks.h"
#include "door/text/pstring.h"

namespace portix {

std::string AddBackslash(std::string_view directory) {
  std::string result = StripBlanks(directory);
  if (result.empty()) return result;
  const char last = result.back();
  if (last == '\\' || last == '/' || last == ':') return result;
  return CutText(result + '\\');
}

}  // namespace portix
