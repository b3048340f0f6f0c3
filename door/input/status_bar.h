#pragma once
// Where the sysop status line lies on the local screen and how it is
// coloured: the parts its full drawing (door/input/status_line.h) and the
// clock's refresh of two fields (door/input/status_refresh.h) share.

#include <cstdint>

namespace portix {

// FastWrite rows (from 0) of the bar's upper and lower line.
inline constexpr int kUpperBarRow = 23;
inline constexpr int kLowerBarRow = 24;

// The bar's colour from CONFIG.RA: foreground + 16 x background.
std::uint8_t StatusBarColour();

// Draws the blinking "[WANTS CHAT]" over page 1's lower line, in the marker
// colour of CONFIG.RA. The local text attribute is left at that colour.
void DrawChatMarker();

}  // namespace portix
