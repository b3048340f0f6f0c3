#pragma once
// A count of the door's drawing on both screens: every piece of text the
// output path draws (sent to the caller and drawn on the local screen), every
// clear to a line's end, every program that was given the screens. Two
// readings that differ tell that something was drawn between them. Colour
// changes and cursor moves alone draw nothing, and the sysop's status line,
// which only the local screen shows, is not counted.

#include <cstdint>

namespace portix {

std::uint64_t ScreenDrawings();
void CountScreenDrawing();

}  // namespace portix
