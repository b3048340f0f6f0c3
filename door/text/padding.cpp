#include "door/text/padding.h"

#include "door/text/pstring.h"

namespace portix {

std::string RepeatChar(char ch, std::uint8_t count) { return std::string(count, ch); }

std::string PadLeft(std::string_view text, std::uint8_t width, char fill) {
  text = TextView(text);
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), fill) + std::string(text);
}

std::string PadLeftSpace(std::string_view text, std::uint8_t width) { return PadLeft(text, width, ' '); }

std::string PadRight(std::string_view text, std::uint8_t width, char fill) {
  std::string result(TextView(text));
  if (result.size() < width) result.append(width - result.size(), fill);
  return result;
}

std::string PadRightSpace(std::string_view text, std::uint8_t width) { return PadRight(text, width, ' '); }

}  // namespace portix
