#pragma once
// The terminal operations: colour, cursor, clearing and repetition on both
// screens. Each changes the local screen and sends the caller the shortest
// bytes with the same effect in the caller's emulation, tested in this order:
// AVATAR (`avatar`), ANSI (`ansi`), plain text. A plain-text terminal gets
// ordinary characters where they do the job (line ends, blanks, backspaces)
// and nothing where they cannot (colours, moving up).
//
// The local cursor and currentAttr are the model of both screens: the caller's
// terminal is taken to be where the local screen is. Before door start-up has
// finished (`started` false), the operations act on the local screen only.
// Bytes go out through SendText, which drops them in local mode and without
// carrier; the model is kept all the same.

#include <cstdint>

namespace portix {

// Sends the caller the colour change from remoteAttr to currentAttr (nothing
// when they agree); for ANSI and AVATAR callers remoteAttr follows.
void SendColour();

// Colours 16 and up mean the colour (low four bits) blinking.
void SetForeground(std::uint8_t colour);
void SetBackground(std::uint8_t colour);
// Both at once, with one colour change sent: SetForeground then
// SetBackground in effect.
void SetColours(std::uint8_t foreground, std::uint8_t background);
void SetLowIntensity();
void SetHighIntensity();

// 1-based; clamped to column 80 and to the last usable row (and to 1).
void MoveCursor(int column, int row);

// Both screens cleared in colour 3 (cyan on black), cursor home; then the
// node's message pickup.
void ClearScreen();

// From the cursor to the end of the line; a plain-text caller is sent blanks
// up to column 79, which leaves both cursors in column 80.
void ClearToEol();

// count copies of ch through the output path: as one AVATAR repeat code from
// three copies on for an AVATAR caller.
void RepeatOut(std::uint8_t ch, std::uint8_t count);

}  // namespace portix
