#pragma once
// The output code interpreter: grave-accent codes, the kit's own in-band
// codes of colour, cursor, clearing and repetition, written as a grave
// accent, a code letter, parameters and a colon ("`a15:", "`g+2,-1:",
// "`d196,80:"). Characters outside a code go to the control-code step
// (OutputHooks::interpretControl).
//
// Codes (letter in either case; n is a decimal number, optionally signed):
//   A n    colour n, for ANSI and AVATAR callers only
//   B n    background        F n  foreground      H / L  high / low intensity
//   E      clear to the end of the line           S      clear the screen
//   X n    column n; "+n"/"-n" move relative      Y n    row, likewise
//   G x,y  column and row, each absolute or relative
//   D c,n  n copies of the character with code c
//   C      centres the line it starts (see CentringColumn)
// A malformed code is shown as written: a doubled grave accent is one grave
// accent, and a code cut short by a character that cannot belong to it shows
// everything collected. A code holds at most 10 characters; the letter and
// the first 7 parameter characters count, the rest before the colon is lost.
// State carries over between calls, so a code split across writes works.

#include <cstdint>
#include <string>
#include <string_view>

namespace portix {

// One step of the interpreter: appends the text ch yields to out.
void InterpretChar(std::uint8_t ch, std::string& out);

// A code is being collected: every character goes to the interpreter. Without
// one, only the grave accent starts a code.
bool OutputCodeOpen();

// Whether a written piece asks to be centred: it starts with "`c:" or "`C:".
bool StartsWithCentring(std::string_view text);

// The text as it shows: codes removed, control-code pairs replaced by their
// text.
std::string VisibleText(std::string_view text);

// The column where the visible text of the piece starts when it is centred on
// an 80-column line: its VisibleText cut at the first line end; 41 - length /
// 2, or 1 beyond 80 characters.
int CentringColumn(std::string_view text);

// Forgets a code being collected (tests).
void ResetOutputCodes();

}  // namespace portix
