#include "platform/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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

}  // namespace
}  // namespace platform
