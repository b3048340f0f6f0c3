#pragma once
// The local mirror's AVATAR stage. It sits before the output code
// interpreter, sees every character written and collects AVATAR control
// sequences: Ctrl+L (clear), Ctrl+Y c n (repeat a character) and the ^V
// commands (colour, blink, cursor moves, clear to end of line, insert mode,
// scrolling, clearing and filling areas, deleting a character, repeating a
// pattern). A complete sequence is performed on the local screen and then
// forwarded to the caller unchanged, whatever the caller's emulation; a
// pattern repeat is not forwarded but written out again, so its expansion
// reaches both screens through the whole output path.
//
// State carries over between calls, so a sequence split across writes works.
// ^V followed by a byte that is no AVATAR command passes both bytes on. A
// pattern repeat whose length byte is 252 or more would not fit the sequence
// buffer: its first three bytes are forwarded unperformed and what follows is
// ordinary text. A pattern repeat inside a pattern being expanded is expanded
// too; one inside that (a third level) is dropped whole, on both screens, so
// that the expansion stays bounded. A pattern repeat belongs to the level in
// which its first byte was written, whatever level its last bytes come from.

#include <cstdint>
#include <string>

namespace portix {

// Appends to out the characters that go on to the interpreter: usually ch
// itself, nothing while a sequence is being collected or after one was
// performed.
void AvatarFilter(std::uint8_t ch, std::string& out);

// No sequence is being collected: every character passes unchanged but
// those that start a sequence, Ctrl+L (12), Ctrl+V (22) and Ctrl+Y (25), one
// bit each here (bit n: character n).
bool AvatarFilterIdle();
inline constexpr std::uint32_t kAvatarSequenceStarts = (1u << 12) | (1u << 22) | (1u << 25);

// Forgets a sequence being collected (tests).
void ResetAvatarFilter();

}  // namespace portix
