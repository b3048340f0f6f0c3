#pragma once
// The caller's screen as an independent terminal emulator (libvterm, 80 x 25)
// draws the bytes the door sent him, compared cell for cell with the sysop's
// screen of a PORTIX_VIDEO file.
//
// The emulator is a Unicode terminal: the caller's code page 437 characters
// are fed to it as UTF-8, as a BBS terminal would draw them, and so are the
// few control codes whose glyphs the door shows as characters (the arrows 16,
// 17, 30 and 31). A caller whose terminal speaks UTF-8 is fed the bytes as
// they are (FeedUtf8). What the terminal answers to the door's questions (a
// cursor position report for ESC [ 6 n) is kept for the test to send back.

#include <vterm.h>

#include <string>

#include "tests/door_process.h"

namespace e2e {

class EmulatedScreen {
 public:
  // 25 rows, unless a taller terminal is wanted (rows 26 on are its own).
  explicit EmulatedScreen(int rows = 25);
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  void Feed(const std::string& bytes);
  // Bytes that are UTF-8 already (a local terminal's picture), fed unchanged.
  void FeedUtf8(const std::string& bytes);
  // What the terminal has answered since the last call.
  std::string TakeAnswers();
  VTermScreenCell Cell(int column, int row) const;  // 1-based
  // The character drawn in a cell (a blank for an empty cell).
  std::uint32_t Character(int column, int row) const;
  // A row as UTF-8.
  std::string RowText(int row) const;
  // 1-based column and row of the cursor.
  std::pair<int, int> Cursor() const;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  std::string answers_;
};

// How a terminal was told a colour's high intensity: as bold (the caller's
// ANSI), or as one of the bright colours 8..15 (the sysop's screen as the
// kit's renderer draws it).
enum class Intensity { Bold, BrightColour };

// The first cell in rows 1..lastRow where the caller's and the sysop's
// screens differ (character; background; foreground, intensity and blink of
// a non-blank cell), described with both screens; "" when they agree.
std::string ScreenDifference(const EmulatedScreen& caller, const ScreenFile& sysop, int lastRow = 25,
                             Intensity intensity = Intensity::Bold);

// The caller's bytes of a telnet session without the telnet commands (option
// negotiation, IAC doubling).
std::string TelnetPayload(const std::string& received);

}  // namespace e2e
