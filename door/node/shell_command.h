#pragma once
// The shell's command of "*C /C text" (door/node/program_call.h), built so
// that no marker value is ever read as shell syntax.
//
// The shell gets the sysop's text as he wrote it. Every marker value goes
// beside it as a positional parameter ($1, $2 ... in order), and where the
// marker stood the text names that parameter in the form that keeps it one
// piece of plain text in the quoting that holds there:
//   unquoted, also inside $( ) and ` `   "${n}"
//   inside '...'                          '"${n}"'   (closed and opened again)
//   inside $'...'                         '"${n}"$'
//   inside "..." and in $(( ))            ${n}
// The shell never reads a parameter's value as syntax, whatever bytes it
// holds, so a value cannot leave the quotes around it, split, glob or run.
// A backslash right before a marker escapes the value's first character as
// it would a character written there: unquoted and in $'...' it just goes;
// in "..." it stays a backslash unless that character is $ ` " \ or a
// newline. Markers in a comment still get a parameter.
//
// To place the references the text is read as a shell reads it: quotes,
// backslashes, $( ), backquotes, $(( )), $'...' and comments.
// Here-documents are not followed: a marker in one is still a parameter, but
// the quotes of its reference show in the document.
//
// The reading also finds the words that name a command for the shell to
// run: the first word of every command (at the start, after ; & | ( ) and
// newlines, at the start of $( ) and ` `, after the reserved words that may
// come before a command, after variable assignments and redirections), the
// word after exec, command and builtin, and every word after eval, . and
// source. A value from the caller's record in such a word, or anywhere in
// $(( )) (where bash evaluates a variable's text as an expression,
// command substitutions in array subscripts included), marks a command the
// door must not run.

#include <string>
#include <vector>

#include "door/node/command_markers.h"

namespace portix {

struct ShellCommand {
  std::string text{};                 // for the shell's -c
  std::vector<std::string> values{};  // its positional parameters, $1 first
  bool recordNamesCommand = false;    // a value of the caller's record names a command
  bool recordInArithmetic = false;    // a value of the caller's record stands in $(( ))
};

// pieces: the shell's part of an expanded command line, from the first
// character after "/C" and its blanks.
ShellCommand PlanShellCommand(const std::vector<CommandPiece>& pieces);

}  // namespace portix
