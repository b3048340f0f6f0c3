#pragma once
// Messages for this node: on a multi-line BBS another node (or the sysop)
// leaves a text file NODE<n>.RA for node n, in CONFIG.RA's node-file
// directory or else the BBS's system directory. The door shows it whenever
// the screen is cleared, then deletes it.

namespace portix {

// When CONFIG.RA's multi-line switch is on and the file opens: writes its
// lines to the door's output (so codes in them take effect), each followed by
// a line end; a Ctrl+A in a line is not shown but waits until Enter is typed.
// Then deletes the file and clears the screen (which finds no file any more).
// A screen clear inside the message (its own clear code) only clears: the
// message is not shown again from there. A file that opened but cannot be
// read or deleted ends the run with a run-time error.
void NodeMessagePickup();

}  // namespace portix
