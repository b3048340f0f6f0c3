#pragma once
// Door start-up's part of key input and the session clock.

namespace portix {

// Puts the kit's key input behind the output channel (the key poll after each
// piece of output, the key reads of line input, the stop keys' key tests,
// reads and put-backs, the node message pickup after a screen clear, the
// pauses of output text, the session clock while output waits for the
// caller's line) and the sysop status line behind its hook, runs the first
// tick of the session clock, draws the status page the caller's record names
// (redrawn in any case; a record without a page gets none), and installs the
// default time-warning and inactivity hooks.
void StartSessionWatch();

}  // namespace portix
