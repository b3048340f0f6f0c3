#pragma once
// Repetition and padding to a width. Widths and counts are bytes (0..255), so
// no result grows past a DOS string; a text is never cut to its width.

#include <cstdint>
#include <string>
#include <string_view>

namespace portix {

// count copies of ch.
std::string RepeatChar(char ch, std::uint8_t count);

// The text right-justified in width: fill characters in front of it.
std::string PadLeft(std::string_view text, std::uint8_t width, char fill);
std::string PadLeftSpace(std::string_view text, std::uint8_t width);

// The text left-justified in width: fill characters after it.
std::string PadRight(std::string_view text, std::uint8_t width, char fill);
std::string PadRightSpace(std::string_view text, std::uint8_t width);

}  // namespace portix
