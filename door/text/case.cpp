#include "door/text/case.h"

#include <array>
#include <utility>

#include "door/text/pstring.h"

namespace portix {

namespace {

// Lower-case code page 437 letters and their capitals.
constexpr std::array<std::pair<unsigned, unsigned>, 8> kAccentedCapitals{{
    {129, 154},  // u with diaeresis
    {130, 144},  // e with acute
    {132, 142},  // a with diaeresis
    {134, 143},  // a with ring
    {135, 128},  // c with cedilla
    {145, 146},  // ae ligature
    {148, 153},  // o with diaeresis
    {164, 165},  // n with tilde
}};

}  // namespace

char UpCaseChar(char ch) {
  const unsigned code = CharCode(ch);
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 32);
  for (auto [lower, upper] : kAccentedCapitals) {
    if (code == lower) return static_cast<char>(upper);
  }
  return ch;
}

std::string UpperText(std::string_view text) {
  std::string result(TextView(text));
  for (char& ch : result) ch = UpCaseChar(ch);
  return result;
}

}  // namespace portix
