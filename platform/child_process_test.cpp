#include "platform/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {
namespace {

class ChildProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/child-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string dir_;
};

TEST_F(ChildProcessTest, ArgumentsArriveAsTheyAreWithoutAShell) {
  // Each argument on a line of its own: quotes, semicolons and $( ) stay text.
  const ChildResult result = RunChildProgram(
      {.program = "/bin/sh",
       .arguments = {"-c", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + Path("args"), "sh",
                     "x; touch " + Path("PWNED"), "$(id)", "two words", "'quoted'"}});
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Read("args"), "x; touch " + Path("PWNED") + "\n$(id)\ntwo words\n'quoted'\n");
  EXPECT_FALSE(std::filesystem::exists(Path("PWNED")));
}

TEST_F(ChildProcessTest, ExitCodeSignalAndProgramsThatDoNotStart) {
  EXPECT_EQ(RunChildProgram({.program = "sh", .arguments = {"-c", "exit 3"}}).exitCode, 3);  // found on PATH
  const ChildResult killed = RunChildProgram({.program = "sh", .arguments = {"-c", "kill -TERM $$"}});
  EXPECT_TRUE(killed.started);
  EXPECT_EQ(killed.signal, SIGTERM);
  EXPECT_FALSE(RunChildProgram({.program = Path("missing")}).started);
  EXPECT_FALSE(RunChildProgram({.program = "no-such-program-anywhere"}).started);
  EXPECT_FALSE(RunChildProgram({.program = ""}).started);
}

TEST_F(ChildProcessTest, ConsoleReplacesTheStandardStreams) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  // Standard input from /dev/null: cat ends at once; its output and the
  // shell's error go into the pipe.
  const ChildResult result = RunChildProgram(
      {.program = "/bin/sh",
       .arguments = {"-c", "cat; echo out; echo err >&2"},
       .console = ChildConsole{.in = -1, .out = out[1], .err = out[1]}});
  close(out[1]);
  EXPECT_EQ(result.exitCode, 0);
  std::string got;
  char buffer[64];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  EXPECT_EQ(got, "out\nerr\n");
}

TEST_F(ChildProcessTest, TheChildStartsWithDefaultSignalsAndTheCallerKeepsItsOwn) {
  // The caller ignores SIGPIPE, as the door does; the child does not: its
  // writes into a closed pipe end it.
  struct sigaction ignore {};
  struct sigaction saved {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  const ChildResult result =
      RunChildProgram({.program = "/bin/sh", .arguments = {"-c", "kill -PIPE $$; exit 0"}});
  EXPECT_EQ(result.signal, SIGPIPE);
  struct sigaction after {};
  sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  sigaction(SIGPIPE, &saved, nullptr);
}

// Everything the terminal's other end has to read within a moment.
std::string Drained(int master) {
  std::string got;
  pollfd ready{master, POLLIN, 0};
  while (poll(&ready, 1, 200) > 0 && (ready.revents & POLLIN)) {
    char buffer[256];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// A door whose controlling terminal is its caller's line runs a program on
// another terminal (the sysop's): with a session of its own, the program's
// /dev/tty is that terminal, never the caller's.
TEST_F(ChildProcessTest, AProgramInASessionOfItsOwnDoesNotReachTheCallersTerminal) {
  for (const bool ownSession : {false, true}) {
    SCOPED_TRACE(ownSession ? "own session" : "the caller's session");
    int callerMaster = -1, callerSlave = -1, sysopMaster = -1, sysopSlave = -1;
    ASSERT_EQ(openpty(&callerMaster, &callerSlave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(openpty(&sysopMaster, &sysopSlave, nullptr, nullptr, nullptr), 0);
    const pid_t door = fork();
    ASSERT_GE(door, 0);
    if (door == 0) {
      setsid();
      ioctl(callerSlave, TIOCSCTTY, 0);
      const ChildResult result = RunChildProgram(
          {.program = "/bin/sh",
           .arguments = {"-c", "echo reached >/dev/tty"},
           .console = ChildConsole{.in = sysopSlave, .out = sysopSlave, .err = sysopSlave, .ownSession = ownSession}});
      _exit(result.started ? 0 : 1);
    }
    int status = 0;
    waitpid(door, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string caller = Drained(callerMaster);
    const std::string sysop = Drained(sysopMaster);
    if (ownSession) {
      EXPECT_EQ(caller.find("reached"), std::string::npos);
      EXPECT_NE(sysop.find("reached"), std::string::npos);
    } else {
      EXPECT_NE(caller.find("reached"), std::string::npos);  // what the sysop's shell used to do
    }
    for (int fd : {callerMaster, callerSlave, sysopMaster, sysopSlave}) close(fd);
  }
}

}  // namespace
}  // namespace platform
