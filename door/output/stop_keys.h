#pragma once
// Stop keys: the keys that stop the display or output in progress
// (Session().stopKeys, at most 255 characters; empty: none).
//
// When the output path meets a stop key while it writes, it puts a NUL in
// front of the stop keys: a stop was asked for. From the next character on it
// writes nothing more until the stop keys are set again, and StopKeyPressed
// answers true at once. The key itself is put back where it came from, so the
// door reads it again.
//
// Keys are reached through the hooks of door/output/output_hooks.h (keyWaiting,
// getKey, putBackKey), which key input sets once the session watch runs.

#include <cstdint>
#include <string_view>

namespace portix {

inline constexpr std::size_t kStopKeysMax = 255;

// Sets the stop keys; then, unless the session is local, waits until the
// caller's output has drained or carrier is gone. The next piece of output
// looks for keys.
void SetStopKeys(std::string_view keys);

// A stop key was met in the output: nothing more is written until the stop
// keys are set again.
bool StopAsked();

// Polls for one key. No stop keys: whether a key is waiting (nothing is
// read). A stop asked for: true. Otherwise a waiting key is read: a stop key
// is put back and the answer is true; an extended key or any other key is
// dropped and the answer is false.
bool StopKeyPressed();

// StopKeyPressed as a display asks it between the pieces it writes, at no
// system call per piece: with stop keys set, whether a stop was asked for
// (the output path's stop-key step reads the keys meanwhile, as
// StopKeyPressed would); without, whether a key waits, looked at only when
// the output path's look is due (door/output/output_looks.h).
bool StopKeyPressedBetweenPieces();

// Waits until StopKeyPressed answers true and reads that key; unless the
// session is local, throws away the caller's unsent output (with a line break
// when the modem configuration asks for one); empties the stop keys. Returns
// the key. Sleeps while no key comes.
std::uint8_t WaitStopKey();

// Reads and drops keys while any is waiting.
void FlushKeys();

// The output path's stop-key step, as the hooks skipCharacter and
// stopCheckDue (door/output/output_hooks.h). StopCheckDue looks at the
// keyboards only for a new piece that looks (newPiece) while stop keys are set
// and no stop was asked for; after that StopKeyStep is due only while a key
// was seen, so a display costs no system call per character nor per piece. StopKeyStep
// reads a waiting key: a stop key asks for the stop and is put back, any other
// key is dropped; the character at hand is still written, and every one after
// a stop is skipped.
bool StopCheckDue(bool newPiece);
bool StopKeyStep();

// Forgets a key seen by the step (tests).
void ResetStopKeyStep();

}  // namespace portix
