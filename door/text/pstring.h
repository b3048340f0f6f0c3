#pragma once
// Texts of the kit are code page 437 bytes in std::string. A text in memory or in
// a BBS file holds at most 255 characters (the length byte of a DOS string);
// fields of the BBS's records declare smaller maxima.

#include <algorithm>
#include <string>
#include <string_view>

namespace portix {

inline constexpr std::size_t kMaxTextLength = 255;

// The text cut to max characters (a store into a String[max]).
inline std::string CutText(std::string_view text, std::size_t max = kMaxTextLength) {
  return std::string(text.substr(0, std::min(text.size(), max)));
}

// The part of text that a DOS string holds: its first 255 characters.
inline std::string_view TextView(std::string_view text) {
  return text.substr(0, std::min(text.size(), kMaxTextLength));
}

// A character's code, 0..255 (char is signed on this platform).
inline constexpr unsigned CharCode(char ch) { return static_cast<unsigned char>(ch); }

}  // namespace portix
