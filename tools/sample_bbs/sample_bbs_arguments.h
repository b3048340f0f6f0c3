#pragma once
// The command line of make-sample-bbs: DIR and options, in any order.
//
//   --baud N        connect speed, 0 for a local session (default 0)
//   --name NAME     the caller's name (default "Ann Fletcher")
//   --security N    the caller's security level (default 50)
//   --ansi, --no-ansi, --avatar, --no-avatar
//                   the caller's terminal (default ANSI, no AVATAR)
//   --language N    the caller's language number (default 1)
//   --time N        minutes the caller has left (default 60)
//   --multi-line    a multi-line system: the drop files go into DIR/node1
//   --nodes N       a multi-line system of N nodes (1 to 255), each with a
//                   caller of its own (default 1)
//   --bbs-name NAME the system's name (default "The Harbour Light BBS")
//   --help
//
// A value may also follow an "=" ("--baud=2400").

#include <span>
#include <string>
#include <string_view>

#include "tools/sample_bbs/sample_bbs.h"

namespace sample_bbs {

struct SampleBbsArguments {
  SampleBbsOptions options;
  bool help = false;
  std::string error;  // empty when the command line was understood
};

SampleBbsArguments ParseSampleBbsArguments(std::span<const std::string_view> args);

std::string SampleBbsUsage(std::string_view program);

}  // namespace sample_bbs
