#pragma once
// Numbers as text: decimal and hexadecimal conversions and a bit-flag picture.
// None of them fails; a text that is not a number reads as 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace portix {

inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Decimal digits without sign or leading zeros; "0" for 0 and for every
// negative value (the kit only ever shows counts).
std::string IntToText(std::int32_t value);

// The value of the text after StripBlanks: an optional "+" or "-", then decimal
// digits, or "$" and hexadecimal digits (either case; a 32-bit pattern, so
// "$FFFFFFFF" is -1). 0 for an empty text, any other character, a character
// after the number, or a value outside 32 bits.
std::int32_t TextToInt(std::string_view text);
// The standard conversion underneath: leading spaces are skipped, then the
// sign and the digits must fill the rest of the text (a trailing blank is a
// failure); empty when it fails.
std::optional<std::int32_t> ValText(std::string_view text);

// Two upper-case hexadecimal digits, high nibble first.
std::string ByteToHex(std::uint8_t value);

// The hexadecimal digits of the text (either case) taken as one number kept to
// 8 bits, so only the last two digits count; other characters are passed over.
std::uint8_t HexToByte(std::string_view text);

// Eight characters, bit 0 first: "X" for a set bit, "-" for a clear one.
std::string FlagsText(std::uint8_t flags);

}  // namespace portix
