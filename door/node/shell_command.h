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
// backslashes, $( ), backquotes, $(( )), ${ }, $'...' and comments (a
// marker in the word of a ${ } gets "${n}", which quotes it there even
// inside "..."). Here-documents are not followed: a marker in one is still a
// parameter, but the quotes of its reference show in the document.
//
// The reading also finds the words that name a command for the shell to
// run: the first word of every command (at the start, after ; & | ( ) and
// newlines, at the start of $( ) and ` `, after the reserved words that may
// come before a command, coproc included, after variable assignments, +=
// and NAME[...]= ones too, and redirections), the word after exec, command
// and builtin and their options (exec -a NAME), every word after eval, .,
// source and trap, the text after a shell's -c (sh, bash ... su, runuser),
// and every word after a program that runs a command made of its arguments
// (env, nice, sudo, timeout, xargs, ssh ...: their options' arguments cannot
// be told from the command). A value from the caller's record in such a
// word marks a command the door must not run. So does one anywhere in
// $(( )), and one that bash would run were it read as an expression (a "["
// with a "$" or a backquote: bash reads a variable's text as an expression
// in [[ -eq ]], let, (( )), declare -i and array subscripts too, and runs
// the substitutions of a subscript in it). Other programs that run their
// arguments get a caller's value as the text it is.

#include <string>
#include <vector>

#include "door/node/command_markers.h"

namespace portix {

struct ShellCommand {
  std::string text{};                 // for the shell's -c
  std::vector<std::string> values{};  // its positional parameters, $1 first
  bool recordNamesCommand = false;    // a value of the caller's record names a command
  bool recordInArithmetic = false;    // a value of the caller's record stands in $(( )) or could run there
};

// pieces: the shell's part of an expanded command line, from the first
// character after "/C" and its blanks.
ShellCommand PlanShellCommand(const std::vector<CommandPiece>& pieces);

}  // namespace portix
