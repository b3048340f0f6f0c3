// The sysop's status line and the node's activity file of a real door: the
// showfile binary on a sample BBS, the caller on a socket, the sysop's screen
// read from PORTIX_VIDEO and his keys sent through a PORTIX_KEYS FIFO.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "door/session/exit_info.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class StatusE2eTest : public ::testing::Test {
 protected:
  void Write(bool multiLine) {
    sample_bbs::SampleBbsOptions options;
    options.directory = bbs.path();
    options.baudRate = 38400;
    options.multiLine = multiLine;
    sample_bbs::SampleBbs written;
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, written).ok());
    nodeDir = written.nodeDir.string();
    userDoes = (written.systemDir / "UserDoes.1").string();
    if (!fs::exists(written.doorDir / "showfile")) {
      fs::create_symlink(BuildDir() + "/examples/showfile", written.doorDir / "showfile");
    }
    program = (written.doorDir / "showfile").string();
    WriteFile(bbs / "show.txt", "press a key");
  }

  // The door with the caller on one end of a socket pair (callerFd).
  DoorProcess Start(const std::map<std::string, std::string>& env = {}) {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    DoorCommand command;
    command.program = program;
    command.args = {bbs / "show.txt"};
    command.directory = nodeDir;
    command.env = env;
    command.env["RA"] = bbs / "ra";
    command.env["PORTIX_VIDEO"] = screenFile();
    command.env["PORTIX_LOCAL"] = "none";
    command.env["PORTIX_PORT"] = "fd:0";
    command.stdinFd = fds[0];
    DoorProcess door(command);
    close(fds[0]);
    callerFd = fds[1];
    received = ReadUntil(callerFd, "press a key");
    EXPECT_NE(received.find("press a key"), std::string::npos);
    return door;
  }

  // Waits until screen row 1..25 starts with text (10 s at most).
  bool RowShows(int row, const std::string& text) const {
    for (int tries = 0; tries < 1000; ++tries) {
      if (ScreenFile(screenFile()).Row(row).rfind(text, 0) == 0) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  std::string screenFile() const { return bbs / "screen.bin"; }
  std::uint8_t StatusPageInExitInfo() const {
    return static_cast<std::uint8_t>(ReadFile(nodeDir + "/EXITINFO.BBS").at(portix::exit_info::kStatusPage));
  }

  TempDir bbs;
  std::string nodeDir;
  std::string userDoes;
  std::string program;
  int callerFd = -1;
  std::string received;
};

TEST_F(StatusE2eTest, TheSysopSwitchesPagesOnHisScreenAndTheCallerNeverSeesTheBar) {
  Write(/*multiLine=*/false);
  const std::string fifo = bbs / "keys";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  DoorProcess door = Start({{"PORTIX_KEYS", fifo}});

  // The page of the caller's record (1), on rows 24 and 25 of the sysop's
  // screen; the line of his name and speed is cut before the paging state.
  EXPECT_TRUE(RowShows(24, "Ann Fletcher of Portsmouth, England at 38400/ARQ/V42BIS b [PAGE O"))
      << ScreenFile(screenFile()).Dump();
  EXPECT_TRUE(RowShows(25, "Security: 50    Time: 60 mins")) << ScreenFile(screenFile()).Dump();
  EXPECT_EQ(ScreenFile(screenFile()).Attr(1, 24), 0x1F);

  int keys = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(keys, 0);
  ASSERT_EQ(write(keys, "\x1B[13~", 5), 5);  // F3
  EXPECT_TRUE(RowShows(24, "UpLoads: 2210k, 14 files")) << ScreenFile(screenFile()).Dump();
  close(keys);

  ASSERT_EQ(write(callerFd, "k", 1), 1);
  const DoorResult result = door.Wait();
  received += ReadUntil(callerFd, "\x01never");  // to the end of the line
  close(callerFd);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(StatusPageInExitInfo(), 3) << "the BBS gets the page the sysop chose";
  const ScreenFile after(screenFile());
  EXPECT_EQ(after.Row(24), "");
  EXPECT_EQ(after.Row(25), "");
  for (const char* bar : {"Security:", "UpLoads:", "Ann Fletcher of", "[F9]"}) {
    EXPECT_EQ(received.find(bar), std::string::npos) << bar << " reached the caller";
  }
}

TEST_F(StatusE2eTest, UserDoesLivesAsLongAsTheDoorOnAMultiLineSystem) {
  enum class End { Key, HangUp, Terminated };
  const struct {
    bool multiLine;
    End end;
  } cases[] = {
      {true, End::Key},  {true, End::HangUp},  {true, End::Terminated},
      {false, End::Key}, {false, End::HangUp}, {false, End::Terminated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.multiLine ? "multi-line, " : "single line, ") +
                 (c.end == End::Key ? "a key" : c.end == End::HangUp ? "hang-up" : "SIGTERM"));
    Write(c.multiLine);
    // On a single-line system the door writes none, but removes what an
    // earlier run left behind.
    if (!c.multiLine) WriteFile(userDoes, "left over\r\n");
    DoorProcess door = Start();
    EXPECT_EQ(ReadFile(userDoes), c.multiLine ? "Using a door created with PORTIX v3.00\r\n" : "left over\r\n");
    std::function<void()> meanwhile = [] {};
    switch (c.end) {
      case End::Key: meanwhile = KeepPressing(callerFd, "k"); break;
      case End::HangUp: close(callerFd); callerFd = -1; break;
      case End::Terminated: door.Signal(SIGTERM); break;
    }
    const DoorResult result = door.Wait(meanwhile);
    if (callerFd >= 0) close(callerFd);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(fs::exists(userDoes));
  }
}

}  // namespace
}  // namespace e2e
