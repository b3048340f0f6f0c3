// Display files in a real door: the showfile binary on a sample BBS shows a
// bare name in the caller's variant, pages it with the BBS's more prompt and
// stops on a stop key, the caller on a pseudo-terminal.

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kPrompt = "Continue? [Yes/no/=]";

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += "line " + std::to_string(i + 1) + "\r\n";
  return text;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class DisplayE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_bbs::SampleBbsOptions options;
    options.directory = bbs.path();
    options.baudRate = 38400;  // a remote caller with ANSI
    sample_bbs::SampleBbs written;
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, written).ok());
    nodeDir = written.nodeDir.string();
    textDir = (written.systemDir / "txtfiles").string();
    fs::create_symlink(BuildDir() + "/examples/showfile", written.doorDir / "showfile");
    program = (written.doorDir / "showfile").string();
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
  }
  void TearDown() override {
    if (slave >= 0) close(slave);
    close(master);
  }

  // showfile with args, the caller on the pseudo-terminal.
  DoorCommand Command(std::vector<std::string> args) {
    DoorCommand command;
    command.program = program;
    command.args = std::move(args);
    command.directory = nodeDir;
    command.env["RA"] = bbs / "ra";
    command.env["PORTIX_LOCAL"] = "none";
    command.stdinFd = slave;
    command.stdoutFd = slave;
    return command;
  }
  // Once the door has started: the caller's side holds only his end.
  void CloseSlave() {
    close(slave);
    slave = -1;
  }
  void Press(const std::string& keys) { ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size())); }
  // Everything until the door has closed the line.
  std::string ReadToEnd() { return ReadUntil(master, "\x01 not sent \x01"); }

  TempDir bbs;
  std::string nodeDir;
  std::string textDir;
  std::string program;
  int master = -1;
  int slave = -1;
};

TEST_F(DisplayE2eTest, TheCallersVariantPagedWithEnterThenShownToTheEndWithEquals) {
  WriteFile(textDir + "/NEWS.ANS", Lines(0, 60) + "~END~");
  WriteFile(textDir + "/NEWS.ASC", "the plain-text variant");
  DoorProcess door(Command({"--page", "NEWS"}));
  CloseSlave();
  std::string received = ReadUntil(master, kPrompt);
  Press("\r");
  received += ReadUntil(master, kPrompt);
  Press("=");
  received += ReadUntil(master, "~END~");
  const DoorResult result = door.Wait(KeepPressing(master, "k"));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Count(received, kPrompt), 2) << received;
  EXPECT_NE(received.find("line 23\r\n"), std::string::npos);
  EXPECT_LT(received.find("line 23\r\n"), received.find(kPrompt));
  EXPECT_GT(received.find("line 24\r\n"), received.find(kPrompt));
  EXPECT_EQ(received.find("plain-text"), std::string::npos);
}

TEST_F(DisplayE2eTest, NoAtTheMorePromptEndsTheDoor) {
  WriteFile(textDir + "/NEWS.ANS", Lines(0, 60));
  DoorProcess door(Command({"--page", "NEWS"}));
  CloseSlave();
  const std::string received = ReadUntil(master, kPrompt);
  Press("n");
  const std::string rest = ReadToEnd();
  const DoorResult result = door.Wait();  // no further key
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(received.find("line 23\r\n"), std::string::npos);
  EXPECT_EQ((received + rest).find("line 24"), std::string::npos);
}

TEST_F(DisplayE2eTest, AStopKeyEndsTheDisplayAndTheDoor) {
  // More than the line holds, so the door is still writing when the key comes.
  WriteFile(textDir + "/HUGE.ANS", Lines(0, 100000) + "~END~");
  DoorProcess door(Command({"HUGE"}));
  CloseSlave();
  ReadUntil(master, "line 10\r\n");
  Press("xs");
  const std::string rest = ReadToEnd();
  const DoorResult result = door.Wait();  // no further key
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(rest.find("~END~"), std::string::npos);
}

// What a file that asks for itself `requests` times shows at nesting level
// depth (the outermost display is level 1): "<", the file again at each
// request, ">" after each, then "." at its end, as far as the displays nest.
std::string NestedShowing(int requests, int depth, int maxDepth) {
  std::string text = "<";
  for (int i = 0; i < requests; ++i) text += (depth < maxDepth ? NestedShowing(requests, depth + 1, maxDepth) : "") + ">";
  return text + ".";
}

TEST_F(DisplayE2eTest, AFileThatShowsItselfIsShownFourDisplaysDeepAtMost) {
  for (int requests : {1, 2, 3}) {
    SCOPED_TRACE(requests);
    std::string file = "<";
    for (int i = 0; i < requests; ++i) file += "\x0b!SELF|>";
    WriteFile(textDir + "/SELF.ANS", file + ".");
    WriteFile(textDir + "/TOP.ANS", "\x0b!SELF|~END~");
    DoorProcess door(Command({"TOP"}));
    if (slave >= 0) CloseSlave();
    const std::string received = ReadUntil(master, "~END~");
    const DoorResult result = door.Wait(KeepPressing(master, "k"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::string shown;
    for (char ch : received) {
      if (ch == '<' || ch == '>' || ch == '.') shown += ch;
    }
    EXPECT_EQ(shown, NestedShowing(requests, 2, 4));
    // Nothing of the requests past the deepest level reaches the caller.
    EXPECT_EQ(received.find("SELF"), std::string::npos) << ::testing::PrintToString(received);
    EXPECT_EQ(received.find('\x0b'), std::string::npos);
    EXPECT_NE(received.find("~END~"), std::string::npos);
    close(master);  // a fresh line for the next call
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
  }
}

TEST_F(DisplayE2eTest, AStopKeyDuringANestedPagedDisplayEndsEveryDisplayAndTheDoor) {
  // Each line of the inner file takes one column of the page but many bytes
  // (bells), so that a page is far from written when the key comes.
  std::string inner;
  for (int i = 1; i <= 60; ++i) inner += "line " + std::to_string(i) + std::string(20000, '\a') + "\r\n";
  WriteFile(textDir + "/INNER.ANS", inner + "~INNER END~");
  WriteFile(textDir + "/OUTER.ANS", "outer start\r\n\x0b!INNER|~OUTER END~");
  DoorProcess door(Command({"--page", "OUTER"}));
  CloseSlave();
  ReadUntil(master, "line 2");
  Press("s");
  const std::string rest = ReadToEnd();
  const DoorResult result = door.Wait();  // no further key
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(rest.find(kPrompt), std::string::npos);
  EXPECT_EQ(rest.find("line 23"), std::string::npos);
  EXPECT_EQ(rest.find("END~"), std::string::npos);
}

}  // namespace
}  // namespace e2e
