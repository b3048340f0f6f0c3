#pragma once
// Waiting inside a session.

#include <cstdint>

namespace portix {

// Waits (ms + 27) div 55 BIOS ticks while the session goes on: keys are polled
// and buffered (not taken), the clock runs and hot keys act. Ticks are
// counted as they pass, so a wait across midnight still ends on time. While
// the session is not watched (SessionWatched) it is a plain delay. A
// termination signal ends the door through the halt routine.
void DelayWithKeys(std::uint32_t ms);

}  // namespace portix
