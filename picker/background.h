#pragma once
// The picker's background screen, ZONEPICK.ANS beside the program, drawn on a
// cleared screen before the lists, and again after the help page and after
// something else drew over the screen (portix::TakeScreenDrawnOver, which
// this clears). A missing
// background is no failure: the lists show on the empty screen, and the door
// log says "ZPICK: No background found....".

namespace zonepick {

void ShowBackground();

}  // namespace zonepick
