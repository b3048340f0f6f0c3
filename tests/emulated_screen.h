#pragma once
// The caller's screen as an independent terminal emulator (libvterm, 80 x 25,
// 8-bit characters) draws the bytes the door sent him, compared cell for cell
// with the sysop's screen of a PORTIX_VIDEO file.
//
// BBS terminals draw the code page 437 glyphs of a few control codes (the
// arrows 16, 17, 30 and 31) where this emulator draws nothing: those bytes are
// fed to it as printable stand-ins, and the sysop's cells are compared through
// the same stand-ins.

#include <vterm.h>

#include <string>

#include "tests/door_process.h"

namespace e2e {

class EmulatedScreen {
 public:
  EmulatedScreen();
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  void Feed(const std::string& bytes);
  VTermScreenCell Cell(int column, int row) const;  // 1-based
  // The character drawn in a cell as the door's code page 437 byte (a blank
  // for an empty cell).
  char Character(int column, int row) const;
  // 1-based column and row of the cursor.
  std::pair<int, int> Cursor() const;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

// The first cell in rows 1..lastRow where the caller's and the sysop's
// screens differ (character; background; foreground, intensity and blink of
// a non-blank cell), described with both screens; "" when they agree.
std::string ScreenDifference(const EmulatedScreen& caller, const ScreenFile& sysop, int lastRow = 25);

// The caller's bytes of a telnet session without the telnet commands (option
// negotiation, IAC doubling).
std::string TelnetPayload(const std::string& received);

}  // namespace e2e
