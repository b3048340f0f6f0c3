#pragma once
// The local mirror's last stage: draws every character the caller was sent on
// the local screen, performing ANSI escape sequences instead of showing them.
//
// Handled, after ESC and an optional "[": H and f (position), A B C D (moves
// that leave the window are ignored), J with 2 (clear the window; the cursor
// goes home, as on BBS terminals), K, L and M (insert and delete lines), m
// (colours; remoteAttr follows, since the caller's terminal got the same
// sequence), s and u (save and restore the cursor). Every other final byte
// ends the sequence and does nothing. A "?", "=", "<" or ">" after the "["
// makes it a private sequence (ESC [ ? 25 l: a mode of the caller's terminal),
// read like one with parameters and doing nothing at its final byte. The
// characters of a sequence are never drawn. A parameter that would pass 255 ends the sequence at that digit;
// parameters past the 100th are ignored. Without "[" the parameters of the
// previous sequence are still in place.
//
// In AVATAR insert mode a drawn character first pushes the rest of its line
// one cell to the right.

#include <array>
#include <cstdint>
#include <string_view>

namespace portix {

void AnsiMirror(std::uint8_t ch);
// AnsiMirror for each character of text, faster for long runs of plain text.
void AnsiMirrorText(std::string_view text);
// AnsiMirrorText for text up to the first place where a row the cursor has
// just filled and left (platform::LocalWrapPending) meets a control character
// (below 32): before that character, or after it when it filled the row
// itself. Returns the characters drawn: all of them when there is no such
// place. The output channel tells an ANSI caller the next row there.
std::size_t AnsiMirrorUpToWrap(std::string_view text);
// The same, stopping besides before the first character of text that
// stopBefore names (it may name control characters and the grave accent
// only): the output channel draws the characters that no stage before the
// caller's line takes for itself up to the first one that a stage takes.
std::size_t AnsiMirrorUpToWrap(std::string_view text, const std::array<bool, 256>& stopBefore);

// Forgets a sequence in progress and the saved cursor (tests).
void ResetAnsiMirror();

}  // namespace portix
