#include "fuzz/fuzz_support.h"

#include <signal.h>
#include <sys/socket.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "door/output/output_channel.h"
#include "door/output/output_hooks.h"
#include "door/session/door_session.h"
#include "door/session/session_testing.h"
#include "platform/halt.h"

namespace portix::fuzz {

namespace {

// Texts the kit shows while it starts and ends would flood the fuzzer's
// output; they are dropped.
class DiscardBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void PrepareProcess() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  // No sysop screen: a target started from a terminal must not draw on it.
  setenv("PORTIX_LOCAL", "none", 1);
  unsetenv("PORTIX_VIDEO");
  unsetenv("PORTIX_KEYS");
  static DiscardBuffer discard;
  std::cout.rdbuf(&discard);
}

const testing::TempBbsDir& Scratch() {
  PrepareProcess();
  static const testing::TempBbsDir scratch;
  return scratch;
}

[[noreturn]] void LeaveHalt() { throw HaltLeft{platform::ExitCode()}; }

}  // namespace

const std::string& ScratchDir() {
  static const std::string dir = Scratch().dir();
  return dir;
}

void WriteScratchFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  WriteScratchFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteScratchFile(std::string_view name, std::string_view bytes) {
  Scratch().Write(std::string(name), std::string(bytes));
}

std::string ReadScratchFile(std::string_view name) { return Scratch().Read(std::string(name)); }

void RemoveScratchFile(std::string_view name) { std::remove((ScratchDir() + std::string(name)).c_str()); }

void ResetSessionInScratch() {
  PrepareProcess();
  ResetSession();
  DoorSession& s = Session();
  s.homeDir = s.startDir = s.systemDir = ScratchDir();
  s.entryDir = ScratchDir();
  s.exitInfoPath = ScratchDir() + "EXITINFO.BBS";
  s.started = true;
  s.localMode = false;
  s.exitInfo.setStatusPage(10);
  s.exitInfo.SetText(exit_info::kUserName, 35, "Fuzz Caller");
  s.exitInfo.setTimeLimit(60);
  s.raConfig.setLogFileName(ScratchDir() + "PORTIX.LOG");
  RemoveScratchFile("PORTIX.LOG");
}

DiscardingCallerLine::DiscardingCallerLine() : line_(testing::OpenSocketCallerLine()) {
  if (line_.callerFd < 0) Finding("no socket pair for the caller's line");
  reader_ = std::thread([fd = line_.callerFd] {
    char buffer[65536];
    while (recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
  });
}

DiscardingCallerLine::~DiscardingCallerLine() {
  shutdown(line_.callerFd, SHUT_RDWR);
  reader_.join();
  testing::CloseSocketCallerLine(line_);
}

void DiscardingCallerLine::Sends(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(line_.callerFd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

void AnswerWaitsAtOnce() {
  OutputHooks& hooks = Hooks();
  hooks.getKey = [] { return std::uint8_t{'\r'}; };
  hooks.keyWaiting = [] { return false; };
  hooks.delayWithKeys = [](std::uint32_t) {};
}

void EndAtTheNextWait() {
  static const bool installed = [] {
    constexpr std::array<int, 3> kFuzzerSignals = {SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, kFuzzerSignals.size()> fuzzers{};
    for (std::size_t i = 0; i < kFuzzerSignals.size(); ++i) sigaction(kFuzzerSignals[i], nullptr, &fuzzers[i]);
    platform::InstallSignalHandlers();
    for (std::size_t i = 0; i < kFuzzerSignals.size(); ++i) sigaction(kFuzzerSignals[i], &fuzzers[i], nullptr);
    return true;
  }();
  (void)installed;
  raise(SIGQUIT);
}

void Finding(std::string_view what) {
  std::fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

void CheckScreenModel(const platform::ConsoleWindow& window) {
  const platform::ConsoleWindow now = platform::LocalWindow();
  if (now.left != window.left || now.top != window.top || now.right != window.right ||
      now.bottom != window.bottom) {
    Finding("the console window changed");
  }
  const platform::CursorPosition at = platform::LocalCursor();
  if (at.column < window.left || at.column > window.right || at.row < window.top || at.row > window.bottom) {
    Finding("the cursor left the window: column " + std::to_string(at.column) + ", row " +
            std::to_string(at.row));
  }
}

void BeginHaltCatch() {
  PrepareProcess();
  platform::InstallExitProcedure(LeaveHalt);
  std::cout.clear();
  // A halt inside a write to std::cout must reach RunUntilHalt, not be
  // swallowed by the stream as a failed write. (One inside the flush that
  // unitbuf makes at the end of a write cannot: the stream's sentry flushes
  // in its destructor, and the program would terminate there.)
  std::cout.exceptions(std::ios::badbit);
}

void EndHaltCatch() {
  platform::ResetHalt();
  std::cout.exceptions(std::ios::goodbit);
  std::cout.clear();
}

}  // namespace portix::fuzz
