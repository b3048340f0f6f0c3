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

}  // namespace
}  // namespace e2e
