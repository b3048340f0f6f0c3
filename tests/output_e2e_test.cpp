// The door's output as a caller receives it: the real showfile binary on a
// sample BBS, its caller on a pseudo-terminal or a telnet socket, the sysop's
// screen read from PORTIX_VIDEO.

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "door/session/exit_info.h"
#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tests/emulated_screen.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;

class OutputE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_bbs::SampleBbsOptions options;
    options.directory = bbs.path();
    options.baudRate = 38400;  // a remote caller
    options.ansi = ansi;
    options.avatar = avatar;
    sample_bbs::SampleBbs written;
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, written).ok());
    nodeDir = written.nodeDir.string();
    fs::create_symlink(BuildDir() + "/examples/showfile", written.doorDir / "showfile");
    program = (written.doorDir / "showfile").string();
    exitInfoPath = nodeDir + "/EXITINFO.BBS";
    exitInfoBefore = ReadFile(exitInfoPath);
    ASSERT_EQ(exitInfoBefore.size(), portix::ExitInfo::kSize);
  }

  DoorCommand Command(const std::string& text, const std::string& port) {
    WriteFile(bbs / "show.txt", text);
    DoorCommand command;
    command.program = program;
    command.args = {bbs / "show.txt"};
    command.directory = nodeDir;
    command.env["RA"] = (bbs / "ra");
    command.env["PORTIX_VIDEO"] = screenFile();
    command.env["PORTIX_LOCAL"] = "none";
    if (!port.empty()) command.env["PORTIX_PORT"] = port;
    return command;
  }
  std::string screenFile() const { return bbs / "screen.bin"; }

  // The door wrote the caller's record back: it was emptied while the door ran.
  void ExpectExitInfoWrittenBack() {
    const std::string after = ReadFile(exitInfoPath);
    ASSERT_EQ(after.size(), portix::ExitInfo::kSize);
    EXPECT_EQ(after.substr(0, 600), exitInfoBefore.substr(0, 600));
  }

  bool ansi = true;
  bool avatar = false;
  TempDir bbs;
  std::string nodeDir;
  std::string program;
  std::string exitInfoPath;
  std::string exitInfoBefore;
};

TEST_F(OutputE2eTest, PseudoTerminalCallerGetsTheInterpretedFileAndEndsItWithAKey) {
  PtyCaller caller;
  DoorCommand command = Command("`a14:Hello`a7: there\r\n`x10:x\r\n.", "");
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  const std::string expected = "\x1B[1;33mHello\x1B[0m there\r\n\x1B[9Cx\r\n.";
  const std::string received = ReadUntil(caller.fd(), expected);
  EXPECT_NE(received.find(expected), std::string::npos) << ::testing::PrintToString(received);

  WriteFile(exitInfoPath, "");
  DoorResult result = door.Wait(KeepPressing(caller.fd(), "k"));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectExitInfoWrittenBack();
  ScreenFile screen(screenFile());
  EXPECT_EQ(screen.Row(1), "Hello there");
  EXPECT_EQ(screen.Attr(1, 1), 0x0E);
  EXPECT_EQ(screen.Row(2), "         x");
}

TEST_F(OutputE2eTest, PseudoTerminalHangUpEndsTheDoor) {
  PtyCaller caller;
  DoorCommand command = Command("waiting for you", "");
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  ReadUntil(caller.fd(), "waiting for you");
  WriteFile(exitInfoPath, "");
  caller.HangUp();
  DoorResult result = door.Wait();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectExitInfoWrittenBack();
}

TEST_F(OutputE2eTest, TelnetCallerGetsIacDoubledAndHangingUpEndsTheDoor) {
  SocketCaller caller;
  DoorCommand command = Command("ab\xFF\xFFz\r\n" + std::string(20000, '.') + "END", "telnet:0");
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  const std::string received = ReadUntil(caller.fd(), "END");
  // The negotiation first, then the text with every 255 doubled.
  EXPECT_EQ(received.substr(0, 12), "\xFF\xFB\x01\xFF\xFB\x03\xFF\xFB\0\xFF\xFD\0"s);
  // Start-up clears the caller's screen before the door writes.
  const std::size_t text = received.find("ab\xFF\xFF\xFF\xFFz\r\n");
  ASSERT_NE(text, std::string::npos);
  EXPECT_NE(received.substr(12, text - 12).find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(received.size() - text, 9 + 20000 + 3u);

  WriteFile(exitInfoPath, "");
  caller.HangUp();
  DoorResult result = door.Wait();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectExitInfoWrittenBack();
}

TEST_F(OutputE2eTest, TelnetCallerAnswersTheNegotiationAndEndsTheWaitWithAKey) {
  SocketCaller caller;
  DoorCommand command = Command("press", "telnet:0");
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  ReadUntil(caller.fd(), "press");
  // The client's answers to the negotiation come before the key.
  const std::string answers = "\xFF\xFD\x01\xFF\xFD\x03\xFF\xFD\0\xFF\xFB\0"s;
  ASSERT_EQ(write(caller.fd(), answers.data(), answers.size()), ssize_t(answers.size()));
  DoorResult result = door.Wait(KeepPressing(caller.fd(), "q"));
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(OutputE2eTest, CallersScreenEqualsTheSysopsScreenCellForCell) {
  // Grave-accent codes and ANSI sequences mixed; nothing reaches column 80.
  // (The emulator reads ESC [s as setting margins, so the cursor is not saved.)
  const std::string text =
      "`s:`a14:ZONEPICK`a7: test screen\r\n"
      "\x1B[1;31mRed and bold\x1B[0m and grey\r\n"
      "`g10,5:`a30:yellow on blue`a7: `x+3:three on\r\n"
      "\x1B[3;40H\x1B[32mgreen at 40,3\x1B[0m"
      "`y8:`x1:`b4:`f15:white on red`e:`a7:\r\n"
      "\x1B[10;2H`d61,40:\x1B[9;1H!"
      "\x1B[12;5H`f13:magenta\x1B[1D\x1B[K`l:"
      "`g20,14:\x1B[5;36mblinking cyan\x1B[0m`h:`x+2:bright"
      "\x1B[16;1H\x1B[44m\x1B[Kblue line`a7:"
      "`g60,18:right side\x1B[2Aup two`g1,20:`a112:black on grey`a7:~END~";
  PtyCaller caller;
  DoorCommand command = Command(text, "");
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  const std::string received = ReadUntil(caller.fd(), "~END~");
  ASSERT_NE(received.find("~END~"), std::string::npos) << ::testing::PrintToString(received);
  DoorResult result = door.Wait(KeepPressing(caller.fd(), "k"));
  ASSERT_EQ(result.exitCode, 0) << result.err;

  EmulatedScreen emulated;
  emulated.Feed(received);
  // Rows 24 and 25 belong to the sysop's status line.
  EXPECT_EQ(ScreenDifference(emulated, ScreenFile(screenFile()), 23), "");
}

}  // namespace
}  // namespace e2e
