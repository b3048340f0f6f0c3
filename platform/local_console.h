#pragma once
// The local text console over video memory, the way the BIOS and the run time's
// console writer drive a PC screen: a text window, a cursor inside it and the
// attribute of new text. Coordinates are 1-based screen columns and rows (also
// for LocalGoto inside a smaller window); the window is the whole screen unless
// LocalSetWindow says otherwise.
//
// LocalWrite: 7 sounds the beeper (a BEL to the sysop's terminal); 8 moves one
// column left, not past the window's left edge, erasing nothing; 13 goes to the
// window's first column; 10 goes one row down, scrolling the window up (new
// bottom line blank in the current attribute) below its last row. Any other code
// is put at the cursor and the cursor moves right; a character put in the
// window's last column (80 for the whole-width windows the kit uses) sends the
// cursor at once to the first column of the next row, scrolling as for 10
// (writing the window's last cell scrolls it). Clearing, inserting, deleting
// and scrolling touch only the window's columns.

#include <cstdint>
#include <string_view>

#include "platform/video_memory.h"

namespace platform {

struct ConsoleWindow {
  int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;
};

struct CursorPosition {
  int column = 1, row = 1;
};

// The attribute of new text (the console's TextAttr).
std::uint8_t LocalTextAttr();
void SetLocalTextAttr(std::uint8_t attr);

void LocalWrite(std::uint8_t ch);
// LocalWrite for each character of text; the characters that go on one row
// are put there in one go.
void LocalWriteText(std::string_view text);
// LocalWriteText for text that holds none of the codes 7, 8, 10 and 13 (text
// of characters from 32 up, for one).
void LocalPutText(std::string_view text);
// Moves the cursor; a position outside the window is ignored.
void LocalGoto(int column, int row);
CursorPosition LocalCursor();
// True once after LocalWrite drew a character in the window's last column and
// the cursor went down to the next row without scrolling, when nothing has
// moved the cursor since; the flag is cleared by the call.
bool TakeLocalWrap();
// What TakeLocalWrap would answer, leaving the flag as it is.
bool LocalWrapPending();
// Blanks the window in the current attribute; cursor to its top-left corner.
void LocalClearWindow();
// Blanks from the cursor to the window's right edge; the cursor stays.
void LocalClearEol();
// The rows from the cursor's down to the window's last move one down (the last
// is lost); the cursor's row becomes blank. The cursor stays.
void LocalInsertLine();
// The cursor's row is removed, the rows below move up, the window's last row
// becomes blank. The cursor stays.
void LocalDeleteLine();
// Ignored unless 1 <= left <= right <= 80 and 1 <= top <= bottom <= 25; puts the
// cursor at the window's top-left corner.
void LocalSetWindow(int left, int top, int right, int bottom);
ConsoleWindow LocalWindow();

// Rows scrolled and the beeper are the only effects beyond video memory.
// Called for BEL; the local terminal installs its own.
void SetBeepHandler(void (*beep)());

// Resets window, cursor and attribute (tests).
void ResetLocalConsole();

// While one lives, the line ends that scroll a whole-width window only count
// the scroll; the rows are moved once, for all of them, before anything else
// looks at or changes another row (VideoMemory::Screen included) and when the
// last one ends. Text that scrolls line after line then costs one move of the
// screen instead of one per line. What anyone sees of the screen is the same.
class DeferredScrolls {
 public:
  DeferredScrolls();
  ~DeferredScrolls();
  DeferredScrolls(const DeferredScrolls&) = delete;
  DeferredScrolls& operator=(const DeferredScrolls&) = delete;

 private:
  bool outer_;
};

}  // namespace platform
