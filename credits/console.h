#pragma once
// The console text output of the credits show on the local screen: text
// colour, background, clear, cursor, text and the line input with echo, plus
// the key test and millisecond delays. Every call that changes the screen
// redraws the sysop's terminal before it returns, and every delay does so
// before it starts waiting, so the show is seen step by step.
//
// Colours follow the PC console's rule: a text colour 0-15 sets the foreground
// (and clears blink), 16-31 set it with blink; the background colour is taken
// modulo 8; each keeps the other half of the attribute.

#include <cstdint>
#include <string>
#include <string_view>

namespace credits {

std::uint8_t WithTextColour(std::uint8_t attr, int colour);
std::uint8_t WithBackground(std::uint8_t attr, int colour);

// Opens the sysop's terminal (standard input/output unless PORTIX_LOCAL says
// otherwise; the program has no caller line).
void OpenConsole();

void SetTextColour(int colour);
void SetBackground(int colour);
// Fills the screen with blanks in the current attribute, cursor to 1, 1.
void ClearScreen();
// 1-based column and row.
void CursorTo(int column, int row);
// Code page 437 text at the cursor in the current attribute.
void WriteText(std::string_view text);
// Redraws the sysop's terminal (after writing video memory directly).
void ShowScreen();

// True when a local key is waiting; the key stays unread.
bool KeyWaiting();
// Reads a line from the local keyboard with echo until Enter (see LineEditor).
std::string ReadLine();

void Delay(int ms);

}  // namespace credits
