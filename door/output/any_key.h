#pragma once
// The smallest key input there is: one byte from the caller's line or from the
// sysop's keyboard, whichever comes first, with no decoding. Waiting serves
// the local screen and ends the door (exit code 0) when a remote caller's
// carrier is lost.

#include <cstdint>

namespace portix {

std::uint8_t WaitForAnyKey();

}  // namespace portix
