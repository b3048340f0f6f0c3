#pragma once
// Waiting inside a session.

#include <cstdint>

namespace portix {

// Waits ms milliseconds while the session goes on being serviced; a
// termination signal ends the door through the halt routine.
void DelayWithKeys(std::uint32_t ms);

}  // namespace portix
