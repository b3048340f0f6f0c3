#pragma once
// What the fuzz targets share. A target runs the kit's parts in process, one
// input after another, so it must survive what would end the program, start
// each input from the same state and say plainly when an input broke a rule:
//
//   - A halt of the program (a run-time error on a short file, carrier lost,
//     a file that cannot be opened) is an outcome, not a finding: RunUntilHalt
//     catches it and puts the halt state back.
//   - Files live in one scratch BBS directory for the whole process, and the
//     session's directories and log point into it (ResetSessionInScratch).
//   - A broken rule is a finding: Finding prints it and aborts, which libFuzzer
//     records as a crash with the input that caused it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "door/output/caller_line_testing.h"
#include "platform/local_console.h"

namespace portix::fuzz {

// The exit code of a halt of the program inside body; empty when body
// returned. std::cout is usable again afterwards, whatever the halt left.
template <typename Body>
std::optional<int> RunUntilHalt(Body&& body);

// The scratch directory as the kit names directories (with a trailing
// separator); made on first use, removed when the process ends normally.
const std::string& ScratchDir();
void WriteScratchFile(std::string_view name, std::span<const std::uint8_t> bytes);
void WriteScratchFile(std::string_view name, std::string_view bytes);
std::string ReadScratchFile(std::string_view name);
void RemoveScratchFile(std::string_view name);

// A fresh session of a remote caller whose start, system and home directories
// are the scratch directory, with the BBS log PORTIX.LOG there (emptied), no
// status line, std::cout's output swallowed unless the channel is installed,
// and the sysop's terminal off. Key input and the output path keep their own
// state: targets of those parts reset it themselves.
void ResetSessionInScratch();

// The door's line to a caller on a socket pair (PORTIX_PORT=fd:N, port COM1
// open) with the kit's channel behind std::cout, for as long as it lives. The
// caller reads and throws away everything he is sent, so the door never waits
// for him, however much a repeat code makes of a short input.
class DiscardingCallerLine {
 public:
  DiscardingCallerLine();
  ~DiscardingCallerLine();
  DiscardingCallerLine(const DiscardingCallerLine&) = delete;
  DiscardingCallerLine& operator=(const DiscardingCallerLine&) = delete;

  // The caller types bytes (as many as the line takes without waiting).
  void Sends(std::string_view bytes);

 private:
  testing::SocketCallerLine line_;
  std::thread reader_;
};

// A termination signal made pending now ends the door at its next wait, for
// targets that must not wait for keys nobody will type: the door's handling
// of SIGQUIT is installed (the fuzzer keeps SIGINT, SIGTERM and SIGHUP, so it
// can still be stopped), and RunUntilHalt forgets the signal afterwards.
void EndAtTheNextWait();

// Waits inside output text (Ctrl+A's wait for Enter, Ctrl+W's pause) end at
// once: key reads get Enter, no key is ever waiting and delays take no time,
// so an input goes on past every wait.
void AnswerWaitsAtOnce();

// A broken rule: the text goes to standard error and the process aborts.
[[noreturn]] void Finding(std::string_view what);

// The screen model after output: the console window is window and the cursor
// is inside it. Anything else is a finding.
void CheckScreenModel(const platform::ConsoleWindow& window);

// Below here: the parts of RunUntilHalt.
struct HaltLeft {
  int exitCode;
};
void BeginHaltCatch();
void EndHaltCatch();

template <typename Body>
std::optional<int> RunUntilHalt(Body&& body) {
  BeginHaltCatch();
  std::optional<int> code;
  try {
    body();
  } catch (const HaltLeft& left) {
    code = left.exitCode;
  }
  EndHaltCatch();
  return code;
}

}  // namespace portix::fuzz
