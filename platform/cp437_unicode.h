#pragma once
// Code page 437, the PC's character set, in Unicode: the one table by which
// the PC's characters are shown on a Unicode terminal (the sysop's screen, a
// caller whose terminal speaks UTF-8) and a Unicode terminal's characters are
// read back, with the few UTF-8 helpers the readers share.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// UTF-8 for a code page 437 character; control codes 1..31 and 127 as the PC's
// glyphs (smileys, arrows ...), 0 as a blank, 255 as a no-break space.
extern const char* const kCp437Utf8[256];
inline const char* Cp437ToUtf8(std::uint8_t ch) { return kCp437Utf8[ch]; }

// The bytes of a UTF-8 character with this lead byte, 2..4; 0 when the byte
// cannot lead one (ASCII, a continuation byte, C0, C1, F5..FF).
std::size_t Utf8Length(std::uint8_t lead);
bool IsUtf8Continuation(std::uint8_t byte);
// The code point of one whole character: Utf8Length(bytes[0]) bytes, the lead
// followed by continuation bytes.
std::uint32_t Utf8CodePoint(std::string_view bytes);

// The character 128..255 of code page 437 that shows codePoint; empty when
// none does. The control glyphs (1..31, 127) are not read back: a character
// typed on a Unicode terminal never becomes a control code.
std::optional<std::uint8_t> Cp437UpperOf(std::uint32_t codePoint);

}  // namespace platform
