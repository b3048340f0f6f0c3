#include "door/node/program_call.h"

#include <algorithm>

namespace portix {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The expanded line character by character, each with the piece it came from.
struct FlatLine {
  explicit FlatLine(const ExpandedCommand& command) : pieces(command.pieces) {
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      text += pieces[k].text;
      owner.insert(owner.end(), pieces[k].text.size(), k);
    }
  }
  const CommandPiece& PieceAt(std::size_t i) const { return pieces[owner[i]]; }
  bool Literal(std::size_t i) const { return !PieceAt(i).marker; }
  bool RecordText(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) {
      if (PieceAt(i).recordText) return true;
    }
    return false;
  }

  const std::vector<CommandPiece>& pieces;
  std::string text;
  std::vector<std::size_t> owner;
};

// "/C" (either case) as literal text at from, followed by a literal blank or
// the end.
bool ShellSwitchAt(const FlatLine& line, std::size_t from) {
  const std::string& t = line.text;
  if (from + 2 > t.size() || t[from] != '/' || (t[from + 1] != 'C' && t[from + 1] != 'c')) return false;
  if (!line.Literal(from) || !line.Literal(from + 1)) return false;
  return from + 2 == t.size() || (IsBlank(t[from + 2]) && line.Literal(from + 2));
}

// The shell's command from `from` on: literal text as it is, each marker
// value (or what of it lies there) as one quoted word.
std::string ShellCommand(const FlatLine& line, std::size_t from) {
  std::string command;
  std::size_t i = from;
  while (i < line.text.size()) {
    if (line.Literal(i)) {
      command += line.text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < line.text.size() && line.owner[end] == line.owner[i]) ++end;
    command += ShellQuoted(std::string_view(line.text).substr(i, end - i));
    i = end;
  }
  return command;
}

std::vector<std::string> SplitOnBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    if (end > i) words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

}  // namespace

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char ch : text) {
    if (ch == '\'') {
      quoted += "'\\''";
    } else {
      quoted += ch;
    }
  }
  return quoted + "'";
}

ProgramCall PlanProgramCall(const ExpandedCommand& command, const std::string& interpreter) {
  const FlatLine line(command);
  const std::string& text = line.text;
  ProgramCall call;
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  call.program = text.substr(start, end - start);
  call.refused = line.RecordText(start, end);
  const std::size_t parametersAt = std::min(end + 1, text.size());
  call.parameters = text.substr(parametersAt);

  if (!call.program.empty() && call.program == interpreter && ShellSwitchAt(line, parametersAt)) {
    std::size_t from = parametersAt + 2;
    while (from < text.size() && IsBlank(text[from]) && line.Literal(from)) ++from;
    call.arguments = {"-c", ShellCommand(line, from)};
  } else {
    call.arguments = SplitOnBlanks(call.parameters);
  }
  return call;
}

}  // namespace portix
