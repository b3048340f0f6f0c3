#pragma once
// The bytes that tell a caller's terminal about a colour change or a cursor
// move, in the shortest form its emulation has. Pure functions: no state, no
// output; the terminal operations send what they return.

#include <array>
#include <cstdint>
#include <string>

namespace portix {

// PC colour number 0..7 to ANSI colour number. It swaps 1 with 4 and 3 with 6,
// so it is its own inverse and also turns ANSI colours back into PC colours.
inline constexpr std::array<std::uint8_t, 8> kAnsiColourMap{0, 4, 2, 6, 1, 5, 3, 7};

// One SGR sequence that changes a terminal showing attribute `from` to `to`,
// naming only what changed, or resetting first when intensity or blink must be
// switched off (ESC [ 0 m, then what grey on black lacks). Requires from != to.
std::string AnsiColourCode(std::uint8_t from, std::uint8_t to);

// The AVATAR form: ^V ^B alone when only blink is switched on, else ^V ^A with
// the attribute (blink masked) and ^V ^B when blink is set. Requires from != to.
std::string AvatarColourCode(std::uint8_t from, std::uint8_t to);

// The shortest of the ANSI cursor sequences that move from (fromColumn,
// fromRow) to (column, row): ESC [ row ; column H, ESC [ row H in column 1,
// ESC [ ; column H in row 1, ESC [ H at the top left, and, along a column or a
// row, ESC [ n A / B / D / C with the count written; on a tie the one first
// in that order wins. 1-based positions; requires the two positions to differ.
std::string AnsiCursorCode(int fromColumn, int fromRow, int column, int row);

// AVATAR: a one-step move when the target is a neighbour, else ^V ^H row column.
std::string AvatarCursorCode(int fromColumn, int fromRow, int column, int row);

}  // namespace portix
