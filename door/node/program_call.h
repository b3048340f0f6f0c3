#pragma once
// How an expanded command line (door/node/command_markers.h) is run on
// Linux, where no DOS command tail exists and no shell should read a
// caller's name.
//
// The line is split as DOS split it: leading blanks go, the program is
// everything up to the next blank, one blank goes, the rest are the
// parameters. Then:
//   - The command interpreter (the text *C gives) followed by "/C" as its
//     first word runs that text with "-c": the rest of the line after "/C" is
//     the shell's command, with every marker value in it shell-quoted, so a
//     value is always one word of plain text to the shell.
//   - Anything else runs without a shell: the parameters are split on blanks
//     into the program's arguments.
// The program name, and the "/C" that asks for the shell, must be text of the
// command line or the *C value: a program named even in part by the caller's
// record (*F, *L) is not run at all.

#include <string>
#include <vector>

#include "door/node/command_markers.h"

namespace portix {

struct ProgramCall {
  std::string program{};                // as written: a DOS or host path, or a name for PATH
  std::string parameters{};             // the rest of the line, unchanged (the DOS command tail)
  std::vector<std::string> arguments{};  // what the program is given
  bool refused = false;                 // the program name comes from the caller's record
};

// interpreter: the text *C stands for (MarkerValues::interpreter).
ProgramCall PlanProgramCall(const ExpandedCommand& command, const std::string& interpreter);

// The text as one word of a POSIX shell: in single quotes, a quote inside as '\''.
std::string ShellQuoted(std::string_view text);

}  // namespace portix
