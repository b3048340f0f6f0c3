#pragma once
// The selection screen's help page: the keys of the list on a cleared screen,
// until the caller presses any key (an extended key is taken whole); then the
// background screen again. The list itself is for the caller to redraw.

namespace zonepick {

void ShowPickerHelp();

}  // namespace zonepick
