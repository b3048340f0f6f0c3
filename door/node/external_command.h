#pragma once
// Running another program from inside the door and carrying on with the same
// caller afterwards: a command in output text, the sysop's function-key
// commands and the sysop's shell.
//
// The command line's markers are replaced first (door/node/command_markers.h)
// and the line is run as door/node/program_call.h says. Around the program
// the door hands over what the program may read or change and takes it back:
//   before  the session clock stops counting minutes; EXITINFO.BBS is written
//           (a door without a record ends here, as at its end); the status
//           line goes; the directory the door was started in becomes current;
//           USERON.BBS is written; the door's output reaches the caller; the
//           caller's line is let go (unless *H, and never in a local session)
//           and the sysop's terminal lent to the program
//   after   both are taken back; the idle time is forgotten, so the time
//           outside does not count as inactivity; the previous directory is
//           current again; EXITINFO.BBS is read back, so what the program
//           changed in the caller's record counts from now on; with *# the
//           chat request is dropped; the status page of the record is drawn;
//           the clock goes on as before; USERON.BBS is written again.
// A directory that cannot be entered ends the door as run-time error 3.
//
// A program that cannot be started, and its exit code, are not reported: the
// door goes on as after any run. A program, or a command of the shell, that
// the caller's record would name is never run, nor a shell command that would
// read his record as arithmetic (the door log says so). Saving and restoring
// the screen around the call is the caller's business.

#include <string_view>

namespace portix {

// Whose terminal the program gets as standard input, output and error.
enum class ProgramConsole {
  // The door's own standard streams: the caller's line when the caller is on
  // them (a BBS's doors are run that way). In a local session the caller is
  // the sysop: his terminal, when he has one.
  CallersStreams,
  // The sysop's terminal (/dev/null on a node without one), so that his
  // shell is never the caller's.
  SysopsTerminal,
};

void RunExternal(std::string_view commandLine, ProgramConsole console = ProgramConsole::CallersStreams);

}  // namespace portix
