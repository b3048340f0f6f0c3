#include "door/node/program_call.h"

#include <algorithm>

#include "door/node/shell_command.h"

namespace portix {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

struct Word {
  std::string text{};
  std::size_t begin = 0;    // where it starts in the line's text
  std::size_t end = 0;      // and ends
  bool literal = true;      // only text of the command line
  bool recordText = false;  // holds text of the caller's record
};

// The words of the line, parted by the blanks of its own text only.
std::vector<Word> SplitWords(const ExpandedCommand& command) {
  std::vector<Word> words;
  bool inWord = false;
  std::size_t at = 0;
  const auto extend = [&](std::string_view text) -> Word& {
    if (!inWord) words.push_back({.begin = at});
    inWord = true;
    Word& word = words.back();
    word.text += text;
    at += text.size();
    word.end = at;
    return word;
  };
  for (const CommandPiece& piece : command.pieces) {
    if (piece.marker) {
      Word& word = extend(piece.text);
      word.literal = false;
      word.recordText = word.recordText || piece.recordText;
      continue;
    }
    for (char ch : piece.text) {
      if (IsBlank(ch)) {
        inWord = false;
        ++at;
      } else {
        extend(std::string_view(&ch, 1));
      }
    }
  }
  return words;
}

// The pieces of the line from the start of a word on.
std::vector<CommandPiece> PiecesFrom(const ExpandedCommand& command, std::size_t from) {
  std::vector<CommandPiece> rest;
  std::size_t at = 0;
  for (const CommandPiece& piece : command.pieces) {
    const std::size_t end = at + piece.text.size();
    if (at >= from) {
      rest.push_back(piece);
    } else if (end > from) {
      rest.push_back({piece.text.substr(from - at), piece.marker, piece.recordText});
    }
    at = end;
  }
  return rest;
}

// "/C" (either case) as text of the command line.
bool IsShellSwitch(const Word& word) { return word.literal && (word.text == "/C" || word.text == "/c"); }

}  // namespace

ProgramCall PlanProgramCall(const ExpandedCommand& command, const std::string& interpreter) {
  ProgramCall call;
  const std::vector<Word> words = SplitWords(command);
  if (words.empty()) return call;
  const std::string text = command.Text();
  const Word& program = words[0];
  call.program = program.text;
  call.parameters = text.substr(std::min(program.end + 1, text.size()));
  if (program.recordText) call.refusal = Refusal::kRecordNamesProgram;

  if (!program.text.empty() && program.text == interpreter && words.size() > 1 && IsShellSwitch(words[1])) {
    const std::size_t from = words.size() > 2 ? words[2].begin : text.size();
    const ShellCommand shell = PlanShellCommand(PiecesFrom(command, from));
    call.arguments = {"-c", shell.text, call.program};
    call.arguments.insert(call.arguments.end(), shell.values.begin(), shell.values.end());
    if (shell.recordInArithmetic) call.refusal = Refusal::kRecordInArithmetic;
    if (shell.recordNamesCommand) call.refusal = Refusal::kRecordNamesProgram;
  } else {
    for (std::size_t i = 1; i < words.size(); ++i) call.arguments.push_back(words[i].text);
  }
  return call;
}

}  // namespace portix
