#pragma once
// A complete small RemoteAccess 2.x system in a directory, ready for the door
// to run against:
//
//   DIR/ra/     the system directory: CONFIG.RA, MODEM.RA, LIMITS.RA, the group
//               and area files, LANGUAGE.RA and ENGLISH.RAL, USERON.BBS,
//               PAGESTAT.RA (paging hours), RA.LOG once the door writes it;
//               txtfiles/ (empty) and msgbase/ with MSGINFO.BBS and USERS.BBS;
//               on a single-line system also the drop files EXITINFO.BBS and
//               DORINFO1.DEF
//   DIR/node1/  node 1's start directory with the drop files, on a multi-line
//               system only; DIR/node2/ ... for the other lines of a system of
//               several nodes, each with a caller of its own (node 1's is
//               callerName, the others SampleCallerName) in USERON.BBS
//   DIR/door/   the door's own directory: ZONEPICK.CFG and ZONEPICK.ANS
//   DIR/files/N/ the directory of file area N (empty)
//
// The files are laid out as the configuration program of the BBS's newer
// versions writes them, so that such a BBS runs on the sample too: every
// group and area record carries its own number (its position), and MODEM.RA
// and MSGINFO.BBS have their longer sizes.
//
// The BBS's files name these directories by absolute host path, so every
// path must fit its field: a file area's directory its 40 characters, the
// others their 60. DIR's absolute path may therefore have at most 30
// characters.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

struct SampleBbsOptions {
  std::filesystem::path directory;  // made absolute; created when missing
  std::string bbsName = "The Harbour Light BBS";
  std::string callerName = "Ann Fletcher";
  std::uint16_t baudRate = 0;  // 0: a local session
  std::uint16_t security = 50;
  bool ansi = true;
  bool avatar = false;
  std::uint8_t language = 1;
  std::uint16_t timeLimit = 60;  // minutes left
  bool multiLine = false;
  bool textCommandsAllowed = false;
  std::array<std::string, 10> functionKeyCommands{};  // Alt+F1..Alt+F10, none by default
  // The lines of the system; more than one makes it a multi-line system.
  std::uint8_t nodes = 1;
};

// The caller on node n (2 and up) of a system whose node 1 caller is
// firstCaller: a name of its own, different for every node.
std::string SampleCallerName(int node, std::string_view firstCaller);

struct SampleBbs {
  std::filesystem::path systemDir;  // DIR/ra
  std::filesystem::path doorDir;    // DIR/door
  std::filesystem::path nodeDir;    // where the drop files lie: DIR/node1 or DIR/ra
  std::vector<std::filesystem::path> nodeDirs;  // node n's at [n - 1]; nodeDirs[0] is nodeDir
  std::vector<std::filesystem::path> files;  // every file written, in order
};

// Writes the system; existing files of the same names are replaced. Checks
// every name and path against its field before writing anything.
WriteStatus WriteSampleBbs(const SampleBbsOptions& options, SampleBbs& written);
WriteStatus WriteSampleBbs(const SampleBbsOptions& options);

}  // namespace sample_bbs
