#pragma once
// Upper case the way the BBS compares names: ASCII letters and the eight
// accented code page 437 letters that have an upper-case form in the code page
// (u, e acute, a, a ring, c cedilla, ae, o and n tilde). Every other code,
// including the accented letters without a capital in code page 437, stays.

#include <string>
#include <string_view>

namespace portix {

char UpCaseChar(char ch);
std::string UpperText(std::string_view text);

}  // namespace portix
