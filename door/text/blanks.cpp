#include "door/text/blanks.h"

#include "door/text/pstring.h"

namespace portix {

namespace {

std::string_view WithoutLeading(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view WithoutTrailing(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsBlankChar(char ch) {
  const unsigned code = CharCode(ch);
  return code == 0 || code == 9 || code == 32 || code == 255;
}

std::string StripLeading(std::string_view text) { return std::string(WithoutLeading(TextView(text))); }

std::string StripTrailing(std::string_view text) { return std::string(WithoutTrailing(TextView(text))); }

std::string StripBlanks(std::string_view text) {
  return std::string(WithoutLeading(WithoutTrailing(TextView(text))));
}

char LastChar(std::string_view text) { return text.empty() ? '\0' : TextView(text).back(); }

}  // namespace portix
