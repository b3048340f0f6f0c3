#pragma once
// Messages for this node: on a multi-line BBS another node (or the sysop)
// leaves a text file NODE<n>.RA for node n, in CONFIG.RA's node-file
// directory or else the BBS's system directory. The door shows it whenever
// the screen is cleared, then deletes it.

namespace portix {

// When CONFIG.RA's multi-line switch is on and the file opens: deletes it,
// then writes its lines to the door's output as it reads them from the open
// file, a block at a time (however large the file, the door holds no more of
// it), each line followed by a line end; a Ctrl+A in a line is not shown but waits until Enter is typed.
// Another caller may have written the text, so its colour codes and the
// caller's data show, but codes that act (commands, file displays, hang-up,
// waits) are dropped (ActingCodes::Dropped, door/output/control_codes.h).
// Then clears the screen, which picks up a message that came meanwhile. A
// clear inside the message itself picks up nothing. A file that opened but
// cannot be read or deleted ends the run with a run-time error.
void NodeMessagePickup();

}  // namespace portix
