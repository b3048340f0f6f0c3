#pragma once
// Running another program and waiting for it, the way a DOS program ran one
// through DOS's exec: the program is started, the caller waits until it ends.
//
// No shell stands between: the program is the file named (a name without a
// "/" is looked for on PATH) and its arguments are passed as they are, so no
// text in them can become a command. The child inherits the current
// directory, the environment and, unless told otherwise, standard input,
// output and error; descriptors opened with O_CLOEXEC stay behind. It starts
// with default signal dispositions and an empty signal mask (SIGPIPE is no
// longer ignored).
//
// While it runs, SIGINT and SIGQUIT are ignored by the caller (the keys of a
// terminal the child shares go to the child); a termination signal that comes
// meanwhile stays pending for the caller's next CheckSignals.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Descriptors for the child's standard input, output and error.
struct ChildConsole {
  int in = -1;   // -1: /dev/null
  int out = -1;  // -1: /dev/null
  int err = -1;  // -1: /dev/null
  // The child leaves the caller's session for one of its own, with `in` as
  // its controlling terminal when that terminal is no other session's (else
  // with none): a terminal the caller shares with someone else, such as a
  // door's caller on its standard streams, must not reach the child through
  // /dev/tty or its keyboard signals. Not done when `in` is the caller's own
  // controlling terminal: the child stays in the caller's session there.
  bool ownSession = false;
};

struct ChildProgram {
  std::string program{};                 // a host path, or a name looked up on PATH
  std::vector<std::string> arguments{};  // after the program name (argv[1] ...)
  std::optional<ChildConsole> console{};  // empty: the caller's own standard streams
};

struct ChildResult {
  bool started = false;  // false: the program could not be run (missing, not executable)
  int exitCode = -1;     // the child's exit code; -1 when a signal ended it
  int signal = 0;        // the signal that ended it
};

// Starts the program and waits for its end.
ChildResult RunChildProgram(const ChildProgram& child);

}  // namespace platform
