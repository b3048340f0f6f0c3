#pragma once
// Idle waiting: the door sleeps in poll() instead of polling in a loop, and
// wakes when a key may have come or the session clock has something to do,
// so that an idle door costs next to nothing while the carrier watch, the
// minutes, the inactivity rule and page 4's clock still act on time.

#include <cstdint>
#include <optional>

namespace portix {

// One idle pass: brings the sysop's screen up to date, then sleeps until the
// caller's line or the sysop's keyboard is readable (each only while its key
// buffer has room), or until the first of: the next session minute, the next
// inactivity check, the next redraw of page 4's clock, maxTicks ticks when
// given, and, for a remote caller, one second (the carrier is looked at
// again), or 50 ms while output is still on its way to him (each look
// writes what the line takes). Returns at once when bytes are already
// waiting in the line's or the keyboard's own buffers, and when the caller's
// carrier is already gone (the poll after it ends the door). A termination
// signal halts meanwhile.
void WaitForKeysOrClock(std::optional<std::uint32_t> maxTicks = std::nullopt);

// The same with only the caller's line watched: while the rest of a remote
// key's sequence is awaited, local keys wait where they are.
void WaitForCallerOrClock();

// Ticks until the session clock next has work (minute, inactivity check,
// page 4's clock, and while it counts anything, the turn of the day); empty
// when it has none to wait for. Without keyPolls, for a wait in which only the
// clock's step runs (the rest of a caller's key sequence), the inactivity
// check, which belongs to the key poll, is left out.
std::optional<std::uint32_t> TicksUntilClockWork(bool keyPolls = true);

// Milliseconds of a number of BIOS ticks, rounded up, plus one, so that a
// wait of that length ends after the ticks have passed.
int TicksToWaitMs(std::uint32_t ticks);

}  // namespace portix
