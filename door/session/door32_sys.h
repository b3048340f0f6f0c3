#pragma once
// DOOR32.SYS, the drop file today's BBSes hand a door: text lines, of which
// the kit reads the first eleven:
//
//   1  the line: 0 local, 1 serial (an inherited serial or terminal
//      descriptor), 2 telnet (an inherited telnet socket)
//   2  the line's descriptor
//   3  the connect speed in bits per second
//   4  the BBS's name and version
//   5  the caller's record number in the BBS's user file
//   6  the caller's real name
//   7  his alias
//   8  his security level
//   9  the minutes he has left
//   10 his terminal: 0 ASCII, 1 ANSI, 2 AVATAR, 3 RIP, 4 maximum graphics
//   11 the node number
//
// Lines end in CR LF or LF; blanks around a number are allowed, and lines
// after the eleventh are not read. The BBS reads nothing back from a door
// started this way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace portix {

enum class Door32Line : std::uint8_t { Local = 0, Serial = 1, Telnet = 2 };

enum class Door32Emulation : std::uint8_t { Ascii = 0, Ansi = 1, Avatar = 2, Rip = 3, MaxGraphics = 4 };

// The lines the kit reads, each checked for its range. Texts keep at most
// kDoor32LineMax characters.
struct Door32Sys {
  Door32Line line = Door32Line::Local;
  std::int32_t descriptor = 0;  // open in this process unless the line is local
  std::uint32_t speed = 0;
  std::string bbsName;
  std::int16_t userRecord = 0;
  std::string realName;  // never empty
  std::string alias;
  std::uint16_t security = 0;
  std::uint16_t minutesLeft = 0;  // more than 65535 minutes are 65535
  Door32Emulation emulation = Door32Emulation::Ascii;
  std::uint8_t node = 0;
};

inline constexpr std::size_t kDoor32LineCount = 11;
inline constexpr std::size_t kDoor32LineMax = 255;

// The file read and checked, or the reason it cannot start a session, naming
// the file and, for a line, its number, its meaning and its value:
//   DOOR32.SYS /bbs/node1/door32.sys, line 3 (connect speed): "fast" is not a number from 0 to 2147483647
struct Door32Read {
  std::optional<Door32Sys> file;
  std::string error;
};

// Reads path (any letter case, as every BBS file name). A descriptor of a
// serial or telnet line must be open in this process.
Door32Read ReadDoor32Sys(std::string_view path);

// Builds the session from the file, in place of the RemoteAccess drop files:
// the caller's record (exitInfo) gets his name, alias, security, minutes left
// (0 counts as 1), record number, connect speed (0 for the local line; on
// another line a speed the record cannot hold, 0 or above 65535, is kept as
// 65535) and terminal, with status page 1; the node number is the file's; the
// caller's line is "fd:N" for a serial and "telnet:N" for a telnet line, none
// for the local one. Every other field of the record stays zero. The record
// counts as loaded, and is never written back (see WriteExitInfo). A BBS name
// goes into raConfig unless a CONFIG.RA was read.
void StartSessionFromDoor32Sys(const Door32Sys& file);

}  // namespace portix
