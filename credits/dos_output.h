#pragma once
// The program's DOS standard output. On a PC it is the console with an ANSI
// driver loaded; here it is our own ANSI console driver over the local screen,
// so what it draws is part of the same video memory the sysop's terminal shows.
// Nothing written here reaches the real terminal as raw bytes.

#include <cstdint>

namespace credits {

// DOS function 02h: one character to standard output.
void DosWriteChar(std::uint8_t ch);

// Clears the screen in light grey on black and homes the cursor by sending the
// ANSI colour entry and ESC [2J to standard output one character at a time.
void AnsiClearScreen();

}  // namespace credits
