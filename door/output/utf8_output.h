#pragma once
// The door's text for a caller whose terminal speaks UTF-8. The door holds
// and interprets every text in code page 437; what the caller's terminal is
// to show is turned into UTF-8 by one rule, byte by byte, with no state:
//
//   0 (NUL), 7..13 (BEL, BS, HT, LF, VT, FF, CR), 27 (ESC)
//                     stay as they are: a terminal acts on them, and the ANSI
//                     sequences the door sends (or a display file carries)
//                     are ESC and ASCII only, so they pass unchanged
//   32..126           ASCII, the same in both
//   1..6, 14..26, 28..31, 127
//                     the PC's glyphs (smileys, arrows, notes, the house):
//                     the door shows them as characters (its help page's
//                     arrows 16, 17, 30, 31), as the sysop's screen does
//   128..255          their Unicode characters (letters, box drawing, blocks)
//
// So the caller's screen holds the same picture as the sysop's. A UTF-8
// character never has a byte 255, so a telnet line's doubling of that byte
// has nothing to do on this text.

#include <cstddef>
#include <string_view>

namespace portix {

// The most bytes one code page 437 byte becomes.
inline constexpr std::size_t kMostUtf8PerByte = 3;

// Writes text turned into UTF-8 to out, which has room for kMostUtf8PerByte
// bytes for each byte of text; returns the bytes written. Runs of bytes that
// stay as they are are copied whole.
std::size_t EncodeCallerUtf8(std::string_view text, char* out);

}  // namespace portix
