#include "door/node/command_markers.h"

#include <algorithm>

#include "door/node/command_interpreter.h"
#include "door/session/door_session.h"
#include "door/text/case.h"
#include "door/text/numbers.h"

namespace portix {

namespace {

// The first name: up to the first blank; the last: after it. A name without
// a blank is both.
std::string FirstName(const std::string& name) {
  const std::size_t blank = name.find(' ');
  return blank == std::string::npos ? name : name.substr(0, blank);
}

std::string LastName(const std::string& name) {
  const std::size_t blank = name.find(' ');
  return blank == std::string::npos ? name : name.substr(blank + 1);
}

class Expansion {
 public:
  explicit Expansion(ExpandedCommand& command) : command_(command) {}

  void Literal(char ch) {
    if (full()) return;
    if (command_.pieces.empty() || command_.pieces.back().marker) command_.pieces.push_back({});
    command_.pieces.back().text += ch;
    ++length_;
  }
  void Value(std::string text, bool recordText) {
    if (full()) return;
    text.resize(std::min(text.size(), kMarkerValueMax));
    text.resize(std::min(text.size(), kCommandLineMax - length_));
    length_ += text.size();
    command_.pieces.push_back({std::move(text), true, recordText});
  }
  // The interpreter's path names the program to run: cut, it would name
  // another file or none, so it goes in whole and takes no room of the line.
  void Interpreter(const std::string& path) {
    if (full()) return;
    command_.pieces.push_back({path, true, false});
  }

 private:
  // The line's length without the interpreter's path: the room a DOS command
  // line had for the program's parameters.
  bool full() const { return length_ >= kCommandLineMax; }

  ExpandedCommand& command_;
  std::size_t length_ = 0;
};

}  // namespace

MarkerValues SessionMarkerValues() {
  const DoorSession& s = Session();
  return MarkerValues{.baudRate = s.exitInfo.baudRate(),
                      .interpreter = CommandInterpreter(),
                      .userName = s.exitInfo.userName(),
                      .ansi = s.ansi,
                      .nodeNumber = s.nodeNumber,
                      .comPort = s.comPort,
                      .userRecord = s.exitInfo.I16(exit_info::kUserRecord),
                      .timeLimit = s.exitInfo.timeLimit()};
}

std::string ExpandedCommand::Text() const {
  std::string text;
  for (const CommandPiece& piece : pieces) text += piece.text;
  return text;
}

ExpandedCommand ExpandMarkers(std::string_view commandLine, const MarkerValues& values) {
  ExpandedCommand command;
  Expansion out(command);
  for (std::size_t p = 0; p < commandLine.size(); ++p) {
    const char ch = commandLine[p];
    if (ch != '*' || p + 1 >= commandLine.size()) {
      out.Literal(ch);
      continue;
    }
    switch (UpCaseChar(commandLine[p + 1])) {
      case 'B': out.Value(IntToText(values.baudRate), false); break;
      case 'C': out.Interpreter(values.interpreter); break;
      case 'F': out.Value(FirstName(values.userName), true); break;
      case 'L': out.Value(LastName(values.userName), true); break;
      case 'G': out.Value(values.ansi ? "1" : "0", false); break;
      case 'N': out.Value(IntToText(values.nodeNumber), false); break;
      case 'P': out.Value(IntToText(values.comPort), false); break;
      case 'R': out.Value(IntToText(values.userRecord), false); break;
      case 'T': out.Value(IntToText(values.timeLimit), false); break;
      case 'A': case 'D': case '!': case '0': case '1': break;
      case 'H': command.keepPort = true; break;
      case 'M': command.useHook = true; break;
      case '#': command.keepChatRequest = false; break;
      default:
        out.Literal(ch);
        continue;
    }
    ++p;  // the marker letter
  }
  return command;
}

}  // namespace portix
