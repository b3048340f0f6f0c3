#pragma once
// The two fields of the sysop status line that change between its full
// redraws: page 1's minutes left with the wants-chat marker, and page 4's
// clock. The session clock refreshes them on every poll when they are out of
// date; the cells are written straight into the local screen (FastWrite),
// without moving the cursor, in the status-bar colours of CONFIG.RA.
//
// Until a status line is installed (Hooks().showStatusPage) no bar is on the
// screen, and nothing is drawn.

#include <cstdint>
#include <string>

namespace portix {

// When statusPage is 1 and timeLimit or wantsChat differ from what was last
// drawn, draws page 1's minutes; when it is 4 and the tick count went back or
// more than a minute of ticks passed since its clock was drawn, draws the
// clock. Compares against lastTickCount, the count of the last UpdateTicks.
void RefreshStatusFields();

// Page 1's time field: the minutes and " mins ", padded to 10 characters.
std::string StatusMinutesText(std::uint16_t timeLimit);
// Page 4's clock: "[Time:HH:MM]".
std::string StatusClockText();

}  // namespace portix
