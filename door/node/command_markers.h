#pragma once
// The BBS's command-line markers: "*" and a letter (either case) in a command
// line stand for a value of the running session.
//
//   *B  connect speed (0 local)      *N  node number
//   *C  the command interpreter      *P  COM port number
//   *F  caller's first name          *R  caller's user record ("0" below 0)
//   *L  caller's last name           *T  minutes left
//   *G  "1" with ANSI, else "0"
//   *A *D *! *0 *1  nothing
//   *H  nothing; the caller's line stays open while the program runs
//   *M  nothing; the program is started through the session's exec hook
//   *#  nothing; the caller's chat request is dropped after the program
//
// *F is the name up to its first blank and *L the rest after it; a one-word
// name gives that word for both. Every value but *C is cut to 40 characters;
// the interpreter's path goes in whole, since a part of it would name another
// program or none. A "*" before any other character, and a "*" at the very
// end, stay as they are. The line is scanned once from left to right: an
// inserted value is never scanned for markers itself, and the line, not
// counting the interpreter's path, is cut to 255 characters.
//
// The result keeps each value apart from the text around it, so that the
// runner can tell what came from the sysop's configuration and what from the
// session (door/node/program_call.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace portix {

// What the markers stand for.
struct MarkerValues {
  std::uint16_t baudRate = 0;
  std::string interpreter{};  // *C
  std::string userName{};
  bool ansi = false;
  std::uint8_t nodeNumber = 1;
  std::uint8_t comPort = 0;
  std::int16_t userRecord = 0;
  std::uint16_t timeLimit = 0;
};

// The values of the running session (Session(), CommandInterpreter()).
MarkerValues SessionMarkerValues();

inline constexpr std::size_t kMarkerValueMax = 40;
inline constexpr std::size_t kCommandLineMax = 255;

struct CommandPiece {
  std::string text{};
  bool marker = false;      // the value of a marker, not text of the command line
  bool recordText = false;  // text from the caller's record (*F, *L)
};

struct ExpandedCommand {
  std::vector<CommandPiece> pieces{};  // in order; markers that stand for nothing leave no piece
  bool keepPort = false;               // *H
  bool useHook = false;                // *M
  bool keepChatRequest = true;         // no *#

  // The command line with the values in place.
  std::string Text() const;
};

ExpandedCommand ExpandMarkers(std::string_view commandLine, const MarkerValues& values);

}  // namespace portix
