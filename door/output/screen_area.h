#pragma once
// Saving a rectangle of the local screen, with the cursor, the caller's
// colour and the status page, and putting it back later: around the sysop's
// shell and the commands in output text. Only the local screen is touched;
// the caller's screen was left alone meanwhile.

#include <cstdint>
#include <vector>

namespace portix {

// The saved area in its fixed layout: bytes 0..7 are the left column, top
// row, cursor column and row, width, height, remoteAttr and statusPage; then
// height rows of width cells (character, attribute), top row first.
struct SavedScreenArea {
  std::vector<std::uint8_t> bytes;
};

// Cells outside the screen are saved as blanks in attribute 7 and not put
// back.
SavedScreenArea SaveScreenArea(int x, int y, int w, int h);

// Puts the cells, the cursor and the colour (currentAttr and remoteAttr) back;
// a whole screen (80 x 25) also redraws the saved status page. The area is
// consumed.
void RestoreScreenArea(SavedScreenArea area);

}  // namespace portix
