#pragma once
// How an expanded command line (door/node/command_markers.h) is run on
// Linux, where no DOS command tail exists and no shell should read a
// caller's name.
//
// The line is split into words on the blanks of its own text; a marker value
// is never split, so each value is one word, or one part of a word when text
// touches it (--name=*F), and a value alone is its word even when empty.
// The first word is the program; for the DOS command tail (an exec hook's
// parameters) leading blanks go, the program goes, one blank goes, and the
// rest stays as it is. Then:
//   - The command interpreter (the text *C gives) followed by "/C" as its
//     next word runs the rest of the line after "/C" with "-c": the shell
//     gets the sysop's text, and every marker value in it as a positional
//     parameter (door/node/shell_command.h), so a value is always plain text
//     to the shell, in whatever quotes the sysop put it.
//   - Anything else runs without a shell, its other words as the program's
//     arguments.
// The program name, and the "/C" that asks for the shell, must be text of the
// command line or the *C value: a program named even in part by the caller's
// record (*F, *L) is not run at all, and neither is a shell command in which
// the caller's record names a command or stands in arithmetic.

#include <string>
#include <vector>

#include "door/node/command_markers.h"

namespace portix {

// Why a call must not run.
enum class Refusal {
  kNone,
  kRecordNamesProgram,   // the caller's record names the program or a command of the shell
  kRecordInArithmetic,   // the shell would evaluate the caller's record as arithmetic
};

struct ProgramCall {
  std::string program{};                 // as written: a DOS or host path, or a name for PATH
  std::string parameters{};              // the rest of the line, unchanged (the DOS command tail)
  std::vector<std::string> arguments{};  // what the program is given
  Refusal refusal = Refusal::kNone;

  bool refused() const { return refusal != Refusal::kNone; }
};

// interpreter: the text *C stands for (MarkerValues::interpreter).
ProgramCall PlanProgramCall(const ExpandedCommand& command, const std::string& interpreter);

}  // namespace portix
