#pragma once
// What the caller is told as his time runs out: the default onTimeWarning
// hook, which the session clock calls with the minutes left after each minute.

#include <cstdint>

namespace portix {

// 1, 2 or 3 minutes: prompt 65, the number and prompt 40, "!" and a bell
// ("WARNING -- Time remaining: 3 minutes!" with the default texts). 0: prompt
// 64 and a line end, then the wait until the caller's line has taken it.
// Any other number: nothing.
void TimeWarning(int minutesLeft);

}  // namespace portix
