#pragma once
// Messages for this node: on a multi-line BBS another node (or the sysop)
// leaves a text file NODE<n>.RA for node n, in CONFIG.RA's node-file
// directory or else the BBS's system directory. The door shows it whenever
// the screen is cleared, then deletes it.

namespace portix {

// When CONFIG.RA's multi-line switch is on and the file opens: reads it whole
// and deletes it, then writes its lines to the door's output (so codes in them
// take effect), each followed by a line end; a Ctrl+A in a line is not shown
// but waits until Enter is typed. Then clears the screen, which picks up a
// message that came meanwhile. A clear inside the message itself picks up
// nothing. A file that opened but cannot be read or deleted ends the run with
// a run-time error.
void NodeMessagePickup();

}  // namespace portix
