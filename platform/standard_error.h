#pragma once
// Standard error, kept off the caller's line.
//
// A BBS may hand a door the caller's connection as standard error too (one
// socket or terminal as descriptors 0, 1 and 2). Texts the program means for
// the sysop's standard error (why it ended, a run-time error) must then never
// reach the caller: once the program has named a descriptor of the caller's
// line that is the same open file as standard error, nothing more is written
// there for the rest of the run.

#include <string_view>

namespace platform {

// Writes bytes to standard error whole, unless it is kept off the caller's
// line. Errors are ignored: there is nowhere left to report them.
void WriteStandardError(std::string_view bytes);

// fd carries the caller's line: when standard error is the same file (same
// device and inode) and, with socketsOnly, that file is a socket, nothing is
// written to standard error from now on.
void KeepStandardErrorOffLine(int fd, bool socketsOnly = false);

bool StandardErrorKeptOff();

// Writes to standard error again (tests).
void ResetStandardError();

}  // namespace platform
