#pragma once
// Door start-up's part of key input and the session clock.

namespace portix {

// Puts the kit's key input behind the output channel (the key poll after each
// piece of output, the key reads of line input, the node message pickup
// after a screen clear, the session clock while output waits for the caller's
// line), runs the first tick of the session clock, draws the
// status page the caller's record names (redrawn in any case), and installs
// the default time-warning and inactivity hooks.
void StartSessionWatch();

}  // namespace portix
