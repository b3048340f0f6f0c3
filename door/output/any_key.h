#pragma once
// The smallest key input there is: one byte from the caller's line or from the
// sysop's keyboard, whichever comes first, with no decoding. It serves the
// output path until key input proper is started (the hooks' defaults,
// door/output/output_hooks.h). Waiting serves the local screen and ends the
// door (exit code 0) when a remote caller's carrier is lost. Every look at the
// keys acts on a pending termination signal first (platform::CheckSignals).

#include <cstdint>

namespace portix {

// A key is waiting: one put back, or a byte from either side (a local byte is
// taken in and kept for WaitForAnyKey). Never blocks.
bool AnyKeyWaiting();

// The next key: the one put back or taken in first, else the first byte to
// come.
std::uint8_t WaitForAnyKey();

// Makes key the next one WaitForAnyKey returns (one key is kept; a second
// replaces it).
void PutBackAnyKey(std::uint8_t key);

// Sleeps until the caller's line or the sysop's keyboard is readable, or
// timeoutMs has passed (negative: no limit). A termination signal halts.
void WaitForKeyInput(int timeoutMs);

// Forgets a key put back or taken in (tests).
void ResetAnyKey();

}  // namespace portix
