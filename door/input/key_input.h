#pragma once
// Every key the door reads: the sysop's keyboard and the caller's line merged
// into one stream of PC keys, a plain character or NUL followed by the scan
// code of an extended key.
//
// Each poll runs the session clock first (which may end the program), then
// takes at most one key from each side: a local key, which may be a sysop
// hot key run at once (door/input/local_keys.h), and a character from the
// caller with what follows it, translated (door/input/remote_keys.h). Keys
// then wait in Session().localKeys and remoteKeys. Local keys are read first,
// except that the scan code of a remote extended key always follows its NUL.
//
// Until door start-up has opened the caller's line and started the session
// watch, and again once the program is ending, the kit does not stand between
// the door and the keyboard: these are the plain local keyboard
// (platform/local_keyboard.h), with no caller, no clock and no hot keys.

#include <cstdint>
#include <string_view>

namespace portix {

// The session is started (Session().started), its watch is running
// (Session().sessionWatched, set by StartSessionWatch) and the program is not
// ending. A start-up warning's pause comes before the caller's line is open,
// and the exit handler's output still polls the keys after the session is
// over: neither may run the carrier watch.
bool SessionWatched();

// One poll of both sides and the inactivity check; true when a key waits.
// Never blocks, apart from the short waits for the rest of a key's sequence.
bool KeyWaiting();

// True once after a poll drew on the screens (door/output/screen_drawings.h):
// a sysop's hot key showed a file, ran a program or wrote on the screen, or
// the session clock wrote a time or inactivity warning. What the door had on
// the screen is no longer whole; a door that keeps a screen of its own can
// draw it again. The sysop's status line does not count. Cleared by the call.
bool TakeScreenDrawnOver();

// Waits for a key and returns its next character. Waiting sleeps in poll()
// between polls (door/input/idle_wait.h). A local session with nothing left
// to read the sysop's keys from (no usable terminal, no keys FIFO) cannot
// get one: instead of waiting, it ends (exit code 0) with
// kNoLocalKeyboardText in the door log and on the screen.
std::uint8_t GetKey();

inline constexpr std::string_view kNoLocalKeyboardText =
    "No keyboard for a local session: no usable sysop terminal and no PORTIX_KEYS.";

// A key that an earlier poll took in waits in localKeys or remoteKeys, and
// TakeKeyTakenIn returns it: no poll, no system call.
bool KeyTakenIn();
// The next key taken in (KeyTakenIn must be true), as GetKey would return it
// after its poll.
std::uint8_t TakeKeyTakenIn();

// Reads keys until one is in allowed (case-sensitive) and returns it. An
// extended key is read whole and counts as NUL.
std::uint8_t GetKeyFrom(std::string_view allowed);

// Puts the key GetKey returned last back in front of the buffer it came from
// (Session().localKeys when lastKeyLocal, else remoteKeys), so that GetKey
// returns it again next.
void PutBackKey(std::uint8_t key);

}  // namespace portix
