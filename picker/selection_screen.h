#pragma once
// The paged selection screen: the rows of the selection table as pages of a
// list at the place, width and colours of ZONEPICK.CFG, drawn over the
// background screen, with a bar the caller moves.
//
//   Up / Down      the bar one row up or down, wrapping within the page's rows
//   Left / Right   the previous page (bar on its last row) / the next page
//                  (bar on row 1); nothing on the first / last page
//   H              the help page, then the list again with the bar kept
//   Esc            leave: escaped
//   Enter          choose the row under the bar; nothing on an empty list
//
// When a sysop's hot key drew over the screen while the list waited (it
// showed a file or ran a program), the background, the page, its indicator
// and the bar are drawn again at once. A warning of the session clock stays
// until the next key, which draws them again and does nothing else.
//
// Only the list rows, the page indicator below them (row listRow +
// rowsPerPage + 1) and, for the help page and such a redraw, the whole screen
// are written. A bar
// move redraws the two rows it changes and nothing else. Everything goes
// through the kit's output, so the caller and the sysop see the same screen;
// keys come from the kit's key input, which also ends the program on carrier
// loss, time-out and the sysop's hot keys.

#include <cstdint>

#include "picker/area_table.h"
#include "picker/picker_config.h"

namespace zonepick {

struct Selection {
  bool escaped = false;
  std::uint16_t number = 0;  // the chosen row's number; 0 when escaped
};

// Starts on page 1 with the bar on row 1. config must be usable
// (PickerConfig::IsUsable).
Selection SelectFromList(const AreaTable& table, const PickerConfig& config, bool centred);

// The number of pages the table's rows fill: at least 1.
std::uint16_t CountPages(const AreaTable& table, std::uint8_t rowsPerPage);

}  // namespace zonepick
