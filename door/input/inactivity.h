#pragma once
// Keyboard inactivity: once a minute without a key from either side, key
// input asks the onInactivity hook whether to disconnect the caller.

namespace portix {

// The check at the end of every key poll: when more than a minute of ticks
// (1092) passed since the last check, calls onInactivity with the whole idle
// minutes. When it answers true: "Keyboard inactivity timeout. User
// disconnected." in the door log, DTR low, and exit code 0.
void CheckInactivity();

// The default hook. At 3 idle minutes prompt 67 with a bell; at 4 prompt 66
// with a bell, the wait until the line has taken it, and true. Other counts:
// false.
bool InactivityNotice(int idleMinutes);

}  // namespace portix
