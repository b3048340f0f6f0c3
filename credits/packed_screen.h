#pragma once
// The packed screen format of the credits show: a byte stream that paints text
// video memory cell by cell.
//
// The writer keeps a current attribute (starting at 0, black on black), a
// current cell and a line start (both starting at the target's first cell):
//   0..15     foreground := value; background and blink stay
//   16..23    background := value - 16; foreground and blink stay
//   24        line start += one 80-cell line; current cell := line start
//   25 n      n + 1 blanks in the current attribute
//   26 n c    n + 1 cells of character c in the current attribute
//   27        toggle blink (attribute bit 7)
//   28..31    ignored
//   32..255   one cell of this character in the current attribute
// Only code 24 moves the line start, so a long line runs on into the next
// screen line. Operand bytes count towards the stream length.

#include <cstdint>
#include <span>

namespace credits {

// Writes the first `length` bytes of source (never more than source holds) into
// target, the video memory from the target cell to its end. Cells that would
// fall past the end of target are dropped, and a code whose operands lie past
// the end of the stream writes nothing and ends it. Touches nothing but target:
// neither the console's cursor nor its text colour.
void UnpackScreen(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, std::uint16_t length);

}  // namespace credits
