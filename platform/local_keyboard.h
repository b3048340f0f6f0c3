#pragma once
// The sysop's keyboard, read the way a DOS program read the BIOS keyboard:
// a test for a waiting key and a read that gives a character, or NUL and then
// the scan code of an extended key.
//
// Keys come from the bytes of the sysop's terminal and the PORTIX_KEYS FIFO
// (platform/local_terminal.h), decoded by one LocalKeyDecoder. A sequence that
// has begun but not ended is waited for up to kEscapeWaitMs; after that its
// bytes count as they stand (a lone ESC is the Esc key).

#include <cstdint>
#include <optional>

#include "platform/local_key_decoder.h"

namespace platform {

inline constexpr int kEscapeWaitMs = 50;

// LocalKeyPressed and ReadLocalKeyChar act on a pending termination signal
// first (CheckSignals), so that keys that keep coming cannot hold off the end.

// True when a key is waiting. Takes in the key bytes already there; never
// waits, except up to kEscapeWaitMs for the rest of a begun sequence.
bool LocalKeyPressed();

// The next key when one is waiting (as LocalKeyPressed), without waiting for
// one. After ReadLocalKeyChar gave the NUL of an extended key, its scan code
// comes here as a plain character.
std::optional<PcKey> TakeLocalKey();

// Waits for a key and returns its first character: the character, or NUL for
// an extended key, whose scan code the next call returns. A termination
// signal halts while it waits (CheckSignals).
std::uint8_t ReadLocalKeyChar();

// Forgets keys and bytes not yet read (tests).
void ResetLocalKeyboard();

}  // namespace platform
