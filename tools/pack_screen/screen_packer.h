#pragma once
// Packs a screen drawing into the credits show's packed screen format (see
// credits/packed_screen.h) for a target that was cleared to blanks on black.
//
// The packing is deterministic and greedy: colour codes only where a cell
// needs another colour, runs of 3 or more blanks and of 4 or more equal
// characters as run codes, a line-change code between rows. Blanks need only
// their background, so they never cost a foreground or blink change. Blanks on
// black at the end of a row, and rows with nothing left after that at the end
// of the picture, are not written at all: the cleared target shows the same.

#include <cstdint>
#include <vector>

#include "tools/pack_screen/screen_drawing.h"

namespace pack_screen {

std::vector<std::uint8_t> PackScreen(const ScreenDrawing& drawing);

}  // namespace pack_screen
