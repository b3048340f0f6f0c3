// The monitor against a real door waiting for its caller's key on a headless
// node (tests/waiting_door.h); zonepick-monitor on a pseudo-terminal, whose
// picture an independent terminal emulator draws.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tests/emulated_screen.h"
#include "platform/video_memory.h"
#include "tests/waiting_door.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kAltH = "\x1bh";
const std::string kF3 = "\x1b[13~";
const std::string kQuit = "\x1d";  // Ctrl+]

class MonitorE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(door.ok()); }

  // A monitor of the door on a terminal of that many rows.
  struct Monitor {
    PtyCaller terminal;
    std::optional<DoorProcess> process;
    std::string output;  // everything it drew
  };
  void Start(Monitor& monitor, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    ASSERT_EQ(ioctl(monitor.terminal.fd(), TIOCSWINSZ, &size), 0);
    DoorCommand command;
    command.program = BuildDir() + "/tools/monitor/zonepick-monitor";
    command.args = {screenFile(), door.keysFifo()};
    command.directory = door.bbs().path();
    monitor.terminal.Attach(command);
    monitor.process.emplace(command);
    monitor.terminal.CloseDoorEnd();
  }
  // Reads what the monitor draws until its picture is the door's screen.
  bool ShowsTheDoorsScreen(Monitor& monitor, EmulatedScreen& picture) {
    std::string difference;
    for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
      std::string drawn;
      if (!ReadFor(monitor.terminal.fd(), 50, drawn)) break;
      monitor.output += drawn;
      picture.FeedUtf8(drawn);
      difference = ScreenDifference(picture, ScreenFile(screenFile()), 25, Intensity::BrightColour);
      if (difference.empty()) return true;
    }
    ADD_FAILURE() << difference;
    return false;
  }

  std::string screenFile() const { return door.screenFile(); }

  WaitingDoor door{BuildDir() + "/examples/showfile", "\x1b[1;33;44mpress a key\x1b[0m"};
};

TEST_F(MonitorE2eTest, ShowsTheDoorsScreenPassesItsKeysAndLeavesTheDoorRunning) {
  Monitor first;
  Start(first, 25);
  EmulatedScreen picture;
  ASSERT_TRUE(ShowsTheDoorsScreen(first, picture));
  EXPECT_NE(picture.RowText(25).find("Security: 50"), std::string::npos);  // the status bar, page 1

  // A status-page key typed into the monitor reaches the door, whose new
  // screen the monitor draws.
  ASSERT_TRUE(Send(first.terminal.fd(), kF3));
  ASSERT_TRUE(WaitForScreen(screenFile(), "UpLoads:"));
  ASSERT_TRUE(ShowsTheDoorsScreen(first, picture));

  // Ctrl+] ends the monitor, not the door.
  ASSERT_TRUE(Send(first.terminal.fd(), kQuit));
  const DoorResult ended = first.process->Wait();
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  std::string rest;
  while (ReadFor(first.terminal.fd(), 100, rest) && rest.find("door goes on.") == std::string::npos) {
  }
  EXPECT_NE(rest.find("zonepick-monitor ended; the door goes on."), std::string::npos) << rest;

  // A second monitor, on a taller terminal that has room for its help line:
  // Alt+H typed there hangs the caller up.
  Monitor second;
  Start(second, 30);
  EmulatedScreen secondPicture(30);
  ASSERT_TRUE(ShowsTheDoorsScreen(second, secondPicture));
  EXPECT_EQ(secondPicture.RowText(26), "zonepick-monitor: Ctrl+] leaves the monitor; the door goes on.");
  ASSERT_TRUE(Send(second.terminal.fd(), kAltH));
  const DoorResult doorEnded = door.process().Wait();
  EXPECT_EQ(doorEnded.exitCode, 0) << doorEnded.err;
  EXPECT_NE(ReadFile(door.logFile()).find("Carrier lost.\r\n"), std::string::npos) << ReadFile(door.logFile());
  bool lineOpen = true;  // until the caller's side reads the end of the line
  for (std::string drained; lineOpen && drained.size() < 100000;) lineOpen = ReadFor(door.callerFd(), 1000, drained);
  EXPECT_FALSE(lineOpen);

  // With no door reading the keys, a key typed rings the bell.
  ASSERT_TRUE(Send(second.terminal.fd(), "x"));
  std::string bell;
  while (ReadFor(second.terminal.fd(), 100, bell) && bell.find('\a') == std::string::npos && bell.size() < 100000) {
  }
  EXPECT_NE(bell.find('\a'), std::string::npos);
  ASSERT_TRUE(Send(second.terminal.fd(), kQuit));
  EXPECT_EQ(second.process->Wait().exitCode, 0);
  // Its last words stand on the help line, with nothing of the help left;
  // the door had ended before it.
  std::string last;
  while (ReadFor(second.terminal.fd(), 100, last)) {
  }
  secondPicture.FeedUtf8(last);
  EXPECT_EQ(secondPicture.RowText(26), "zonepick-monitor ended.");
}

// The node's door ends, killed outright: the monitors say so, one below the
// last picture, one over its last row, and keep the picture. The node's next
// door takes the same screen file: they show it, the notice gone, and say so
// again when that door ends as doors do.
TEST_F(MonitorE2eTest, SaysWhenTheDoorHasEndedAndShowsTheNodesNextDoor) {
  const std::string ended = "The door has ended; waiting for the node's next door. Ctrl+] leaves.";
  const std::string help = "zonepick-monitor: Ctrl+] leaves the monitor; the door goes on.";
  Monitor tall;
  Start(tall, 26);
  EmulatedScreen tallPicture(26);
  Monitor low;
  Start(low, 25);
  EmulatedScreen lowPicture;
  ASSERT_TRUE(ShowsTheDoorsScreen(tall, tallPicture));
  ASSERT_TRUE(ShowsTheDoorsScreen(low, lowPicture));
  EXPECT_EQ(tallPicture.RowText(26), help);

  // Reads what a monitor draws until done holds of its picture.
  auto drawsUntil = [](Monitor& monitor, EmulatedScreen& picture, const std::function<bool()>& done) {
    for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
      if (done()) return true;
      std::string drawn;
      if (!ReadFor(monitor.terminal.fd(), 50, drawn)) return false;
      picture.FeedUtf8(drawn);
    }
    return done();
  };

  door.process().Signal(SIGKILL);
  EXPECT_EQ(door.process().Wait().signal, SIGKILL);
  const ScreenFile last(screenFile());
  ASSERT_TRUE(drawsUntil(tall, tallPicture, [&] { return tallPicture.RowText(26) == ended; }))
      << tallPicture.RowText(26);
  ASSERT_TRUE(drawsUntil(low, lowPicture, [&] { return lowPicture.RowText(25) == ended; })) << lowPicture.RowText(25);
  EXPECT_EQ(ScreenDifference(tallPicture, last, 25, Intensity::BrightColour), "");
  EXPECT_EQ(ScreenDifference(lowPicture, last, 24, Intensity::BrightColour), "");

  // The node's next door.
  WriteFile(door.bbs() / "next.txt", "the next door: press a key");
  DoorCommand next;
  next.program = door.bbs() / "door/showfile";
  next.args = {door.bbs() / "next.txt"};
  next.directory = door.bbs() / "ra";
  next.env = {{"RA", door.bbs() / "ra"}, {"PORTIX_LOCAL", "none"}, {"PORTIX_PORT", "fd:0"}, {"PORTIX_VIDEO", screenFile()}};
  SocketCaller caller;
  caller.Attach(next);
  DoorProcess nextDoor(next);
  caller.CloseDoorEnd();
  ASSERT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
  ASSERT_TRUE(WaitForScreen(screenFile(), "the next door"));
  ASSERT_TRUE(drawsUntil(tall, tallPicture, [&] {
    return tallPicture.RowText(26) == help && tallPicture.RowText(1).starts_with("the next door");
  })) << tallPicture.RowText(1) << "\n" << tallPicture.RowText(26);
  ASSERT_TRUE(ShowsTheDoorsScreen(low, lowPicture));  // its last row is the door's again
  ASSERT_TRUE(ShowsTheDoorsScreen(tall, tallPicture));

  EXPECT_EQ(nextDoor.Wait(KeepPressing(caller.fd(), "x")).exitCode, 0);
  EXPECT_TRUE(drawsUntil(tall, tallPicture, [&] { return tallPicture.RowText(26) == ended; }))
      << tallPicture.RowText(26);
  EXPECT_TRUE(drawsUntil(low, lowPicture, [&] { return lowPicture.RowText(25) == ended; })) << lowPicture.RowText(25);

  for (Monitor* monitor : {&tall, &low}) {
    ASSERT_TRUE(Send(monitor->terminal.fd(), kQuit));
    EXPECT_EQ(monitor->process->Wait().exitCode, 0);
  }
}

TEST_F(MonitorE2eTest, StartedBeforeTheDoorItShowsTheScreenOnceTheFileIsThere) {
  const std::string later = door.bbs() / "later.bin";
  PtyCaller terminal;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ASSERT_EQ(ioctl(terminal.fd(), TIOCSWINSZ, &size), 0);
  DoorCommand command;
  command.program = BuildDir() + "/tools/monitor/zonepick-monitor";
  command.args = {later};
  command.directory = door.bbs().path();
  terminal.Attach(command);
  DoorProcess monitor(command);
  terminal.CloseDoorEnd();
  EmulatedScreen picture;
  std::string drawn;
  ReadFor(terminal.fd(), 500, drawn);  // its blank screen
  std::string cells;
  for (char ch : std::string("the node's door has started")) cells += std::string{ch, '\x1e'};
  cells.resize(platform::kScreenBytes, '\0');
  WriteFile(later, cells);
  bool shown = false;
  for (auto deadline = std::chrono::steady_clock::now() + 10s; !shown && std::chrono::steady_clock::now() < deadline;) {
    ReadFor(terminal.fd(), 50, drawn);
    picture.FeedUtf8(drawn);
    drawn.clear();
    shown = picture.RowText(1).starts_with("the node's door has started");
  }
  EXPECT_TRUE(shown) << picture.RowText(1);
  ASSERT_TRUE(Send(terminal.fd(), kQuit));
  EXPECT_EQ(monitor.Wait().exitCode, 0);
}

TEST_F(MonitorE2eTest, SaysWhyItCannotStart) {
  const std::string monitor = BuildDir() + "/tools/monitor/zonepick-monitor";
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{}, "Usage: zonepick-monitor VIDEOFILE [KEYSFIFO]"},
      {{door.bbs() / "no/missing.bin"}, "missing.bin: No such file or directory"},
      {{screenFile(), screenFile()}, "screen.bin: not a FIFO"},
      {{screenFile()}, "needs a terminal"},  // standard input is /dev/null here
  };
  for (const auto& c : cases) {
    const DoorResult result = RunDoor(DoorCommand{.program = monitor, .args = c.args, .directory = door.bbs().path(), .env = {}});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace e2e
