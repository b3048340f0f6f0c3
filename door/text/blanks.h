#pragma once
// Blank characters and the ends of a text. The blanks are exactly NUL (0),
// TAB (9), space (32) and the code page 437 non-breaking blank (255): DOS
// editors and the BBS's files pad with any of them.

#include <string>
#include <string_view>

namespace portix {

bool IsBlankChar(char ch);

// The text without its leading, trailing, or leading and trailing blanks;
// inner blanks stay.
std::string StripLeading(std::string_view text);
std::string StripTrailing(std::string_view text);
std::string StripBlanks(std::string_view text);

// The last character, or NUL for the empty text.
char LastChar(std::string_view text);

}  // namespace portix
