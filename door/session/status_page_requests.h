#pragma once
// The requests that ShowStatusPage (door/input/status_line.h) takes, here so
// that the layers below it, which reach it through the output hooks, name
// them the same way.

namespace portix {

// Page 10: the status bar off.
inline constexpr int kNoStatusBar = 10;
// Added to a page number: redraw it even when it is the one shown.
inline constexpr int kForcedRedraw = 10;

}  // namespace portix
