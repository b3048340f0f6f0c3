#pragma once
// Saving a rectangle of the local screen, with the cursor, the caller's
// colour and the status page, and putting it back later: around the sysop's
// shell and the commands in output text. Only the local screen is touched;
// the caller's screen was left alone meanwhile.

#include <cstdint>
#include <vector>

namespace portix {

// A saved area: where it lies and how large it is, the cursor, remoteAttr and
// statusPage at the time of saving, and its cells, height rows of width cells
// (character, attribute), top row first.
struct SavedScreenArea {
  int left = 1;
  int top = 1;
  int width = 0;
  int height = 0;
  int cursorColumn = 1;
  int cursorRow = 1;
  std::uint8_t remoteAttr = 7;
  std::uint8_t statusPage = 10;
  std::vector<std::uint8_t> cells;
};

// Cells outside the screen are saved as blanks in attribute 7 and not put
// back; a width or height below 0 counts as 0.
SavedScreenArea SaveScreenArea(int x, int y, int w, int h);

// Puts the cells, the cursor and the colour (currentAttr and remoteAttr) back;
// a whole screen (80 x 25) also redraws the saved status page. The area is
// consumed.
void RestoreScreenArea(SavedScreenArea area);

}  // namespace portix
