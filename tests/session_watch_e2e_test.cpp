// The session watch of a real door: the showfile binary on a sample BBS waits
// for one key, with the caller on a pseudo-terminal or a socket and the
// sysop's keys through a PORTIX_KEYS FIFO.


#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "door/session/exit_info.h"
#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SessionWatchE2eTest : public ::testing::Test {
 protected:
  void Write(std::uint16_t baudRate, std::uint8_t language = 1) {
    sample_bbs::SampleBbsOptions options;
    options.directory = bbs.path();
    options.baudRate = baudRate;
    options.language = language;
    sample_bbs::SampleBbs written;
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, written).ok());
    nodeDir = written.nodeDir.string();
    logPath = (written.systemDir / "RA.LOG").string();
    fs::create_symlink(BuildDir() + "/examples/showfile", written.doorDir / "showfile");
    program = (written.doorDir / "showfile").string();
    exitInfoPath = nodeDir + "/EXITINFO.BBS";
    exitInfoBefore = ReadFile(exitInfoPath);
    ASSERT_EQ(exitInfoBefore.size(), portix::ExitInfo::kSize);
  }

  DoorCommand Command(const std::string& port) {
    WriteFile(bbs / "show.txt", "press a key");
    DoorCommand command;
    command.program = program;
    command.args = {bbs / "show.txt"};
    command.directory = nodeDir;
    command.env["RA"] = bbs / "ra";
    command.env["PORTIX_VIDEO"] = bbs / "screen.bin";
    command.env["PORTIX_LOCAL"] = "none";
    if (!port.empty()) command.env["PORTIX_PORT"] = port;
    return command;
  }

  // Empties EXITINFO.BBS, so that the door's writing it back shows.
  void ClearExitInfo() { WriteFile(exitInfoPath, ""); }
  void ExpectExitInfoWrittenBack() {
    const std::string after = ReadFile(exitInfoPath);
    ASSERT_EQ(after.size(), portix::ExitInfo::kSize);
    EXPECT_EQ(after.substr(0, 1200), exitInfoBefore.substr(0, 1200));
  }
  // For a door that may end before the test could clear the record: a
  // write-back time the BBS never writes, which the door's write-back
  // replaces with the time of day.
  void MarkExitInfo() {
    std::string marked = exitInfoBefore;
    marked.replace(portix::exit_info::kWriteTime, 6, "\x05--:--");
    WriteFile(exitInfoPath, marked);
  }
  void ExpectMarkedExitInfoWrittenBack() {
    ExpectExitInfoWrittenBack();
    const std::string writeTime = ReadFile(exitInfoPath).substr(portix::exit_info::kWriteTime, 6);
    EXPECT_NE(writeTime, "\x05--:--") << "not written back";
    EXPECT_EQ(writeTime.substr(3, 1), ":");
  }

  TempDir bbs;
  std::string nodeDir;
  std::string logPath;
  std::string program;
  std::string exitInfoPath;
  std::string exitInfoBefore;
};

TEST_F(SessionWatchE2eTest, CallerOnATerminalHangsUpWhileTheDoorWaitsForAKey) {
  Write(38400);
  PtyCaller caller;
  DoorCommand command = Command("");
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  ASSERT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
  ClearExitInfo();
  caller.HangUp();

  const DoorResult result = door.Wait();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(ReadFile(logPath).find("Carrier lost.\r\n"), std::string::npos) << ReadFile(logPath);
  ExpectExitInfoWrittenBack();
}

TEST_F(SessionWatchE2eTest, LocalSettingsThatCannotBeUsedAreLoggedAndTheDoorGoesOn) {
  Write(38400);
  fs::create_directory(bbs / "keys.d");
  SocketCaller caller;
  DoorCommand command = Command("fd:0");
  command.env["PORTIX_VIDEO"] = bbs / "no/such/dir/screen.bin";
  command.env["PORTIX_KEYS"] = bbs / "keys.d";
  command.env["PORTIX_LOCAL"] = bbs / "no-such-terminal";
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  ASSERT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
  caller.HangUp();
  const DoorResult result = door.Wait();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string log = ReadFile(logPath);
  for (const std::string& line :
       {"PORTIX_VIDEO " + (bbs / "no/such/dir/screen.bin") + ": No such file or directory; not used.\r\n",
        "PORTIX_KEYS " + (bbs / "keys.d") + ": a directory; not used.\r\n",
        "PORTIX_LOCAL " + (bbs / "no-such-terminal") + ": No such file or directory; not used.\r\n"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
}

TEST_F(SessionWatchE2eTest, CallerOnASocketHangsUpWhileTheDoorWaitsForAKey) {
  Write(38400);
  enum class HangUp { LineClosed, Signal };
  for (HangUp how : {HangUp::LineClosed, HangUp::Signal}) {
    SCOPED_TRACE(how == HangUp::LineClosed ? "line closed" : "SIGHUP");
    WriteFile(logPath, "");
    SocketCaller caller;
    DoorCommand command = Command("fd:0");
    caller.Attach(command);
    DoorProcess door(command);
    caller.CloseDoorEnd();
    ASSERT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
    ClearExitInfo();
    if (how == HangUp::LineClosed) caller.HangUp();
    if (how == HangUp::Signal) door.Signal(SIGHUP);

    const DoorResult result = door.Wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(ReadFile(logPath).find("Carrier lost.\r\n"), std::string::npos) << ReadFile(logPath);
    ExpectExitInfoWrittenBack();
  }
}

// The door drops the line itself: the sysop's Alt+H, or a Ctrl+K X in a text
// it shows. On every kind of line it ends at once with "Carrier lost.", not at
// the next minute or the caller's next key.
TEST_F(SessionWatchE2eTest, AHangUpByTheDoorEndsItAtOnceOnEveryLine) {
  Write(38400);
  enum class Line { kStandardStreams, kSocket, kTelnet, kSerialDevice };
  struct LineCase {
    std::string name;
    Line line;
  };
  const LineCase lines[] = {
      {"a terminal on standard input and output", Line::kStandardStreams},
      {"a raw socket", Line::kSocket},
      {"a telnet socket", Line::kTelnet},
      {"a serial device without modem lines (a pseudo-terminal)", Line::kSerialDevice},
  };
  struct HangUpCase {
    std::string name;
    std::string shown;     // the text the door shows
    std::string sysopKeys; // typed once the text has reached the caller
  };
  const HangUpCase hangUps[] = {
      {"the sysop's Alt+H", "press a key", "\x1Bh"},
      {"Ctrl+K X in a displayed file", "hanging up\x0BX", ""},
  };
  for (const LineCase& l : lines) {
    for (const HangUpCase& h : hangUps) {
      SCOPED_TRACE(l.name + ", " + h.name);
      WriteFile(logPath, "");
      std::optional<PtyCaller> terminal;
      std::optional<SocketCaller> socket;
      std::string port;
      int callerFd = -1;
      if (l.line == Line::kSocket || l.line == Line::kTelnet) {
        socket.emplace();
        callerFd = socket->fd();
        port = l.line == Line::kSocket ? "fd:0" : "telnet:0";
      } else {
        terminal.emplace();
        callerFd = terminal->fd();
        if (l.line == Line::kSerialDevice) port = ptsname(callerFd);
      }
      MarkExitInfo();
      DoorCommand command = Command(port);
      WriteFile(bbs / "show.txt", h.shown);
      fs::remove(bbs / "keys");
      KeysFifo keys(bbs / "keys");
      keys.Attach(command);
      if (socket) socket->Attach(command);
      if (l.line == Line::kStandardStreams) terminal->Attach(command);
      DoorProcess door(command);
      if (socket) socket->CloseDoorEnd();
      // A device the door opens by its name: the test's end stays open until
      // then, or the caller's side would read as hung up.
      if (l.line == Line::kStandardStreams) terminal->CloseDoorEnd();
      const std::string visible = h.shown.substr(0, h.shown.find('\x0B'));
      const std::string seen = ReadUntil(callerFd, visible);
      ASSERT_NE(seen.find(visible), std::string::npos) << ::testing::PrintToString(seen) << door.Wait(1s).err;
      const auto hangUp = std::chrono::steady_clock::now();
      if (!h.sysopKeys.empty()) {
        ASSERT_TRUE(keys.Type(h.sysopKeys));
      }

      const DoorResult result = door.Wait(90s);
      const auto took = std::chrono::steady_clock::now() - hangUp;
      EXPECT_LT(took, 5s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_NE(ReadFile(logPath).find("Carrier lost.\r\n"), std::string::npos) << ReadFile(logPath);
      ExpectMarkedExitInfoWrittenBack();
    }
  }
}

TEST_F(SessionWatchE2eTest, CallerWhoStopsReadingIsTakenForGone) {
  // The caller stays connected but takes no byte of a long file: after
  // PORTIX_STALL_SECONDS without progress the line counts as lost.
  // A file the line's buffers take whole leaves the door waiting only at the
  // display's end, for the output to drain.
  Write(38400);
  auto stalls = [this](auto& caller, const std::string& port, std::size_t fileBytes = 4 << 20) {
    WriteFile(logPath, "");
    DoorCommand command = Command(port);
    WriteFile(bbs / "show.txt", std::string(fileBytes, 'x') + "press a key");
    command.env["PORTIX_STALL_SECONDS"] = "1";
    caller.Attach(command);
    const auto start = std::chrono::steady_clock::now();
    DoorProcess process(command);
    caller.CloseDoorEnd();
    // The caller takes the start of the file, then nothing more.
    ASSERT_NE(ReadUntil(caller.fd(), "xxxx").find("xxxx"), std::string::npos);
    ClearExitInfo();

    const DoorResult result = process.Wait(30s);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(ReadFile(logPath).find("Carrier lost.\r\n"), std::string::npos) << ReadFile(logPath);
    ExpectExitInfoWrittenBack();
  };
  {
    SCOPED_TRACE("socket");
    SocketCaller caller;
    stalls(caller, "fd:0");
  }
  {
    SCOPED_TRACE("socket, the whole file in the line's buffers");
    SocketCaller caller;
    stalls(caller, "fd:0", 32 << 10);
  }
  {
    SCOPED_TRACE("terminal");
    PtyCaller caller;
    stalls(caller, "");
  }
}

TEST_F(SessionWatchE2eTest, CallerOnStandardStreamsNeverGetsTheSysopsScreen) {
  // Without MODEM.RA and with language 5, which does not exist, start-up shows
  // texts on the sysop's screen before the caller's line is open.
  Write(38400, /*language=*/5);
  fs::remove(bbs / "ra/MODEM.RA");
  PtyCaller caller;
  DoorCommand command = Command("");
  command.env.erase("PORTIX_LOCAL");  // the default choice: standard streams unless they are the caller's
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  const std::string received = ReadUntil(caller.fd(), "press a key");
  ASSERT_NE(received.find("press a key"), std::string::npos);
  EXPECT_EQ(received.find("Error opening MODEM.RA"), std::string::npos) << received;
  EXPECT_EQ(received.find("Unable to use requested .RAL file"), std::string::npos) << received;
  EXPECT_EQ(received.find("\x1b[?7l"), std::string::npos) << "the sysop's renderer wrote to the caller";
  const DoorResult result = door.Wait(KeepPressing(caller.fd(), "k"));
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(SessionWatchE2eTest, StartUpPausesBeforeTheCallersLineIsOpenDoNotEndTheDoor) {
  Write(38400, /*language=*/5);  // no such language: a warning and a pause at start-up
  SocketCaller caller;
  DoorCommand command = Command("fd:0");
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  EXPECT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
  const DoorResult result = door.Wait(KeepPressing(caller.fd(), "k"));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(logPath).find("Carrier lost."), std::string::npos) << ReadFile(logPath);
}

// A local session reads every key from the sysop: without a terminal to read
// them from or a PORTIX_KEYS FIFO, none can ever come, and the door ends as
// soon as it waits for one instead of four minutes later for inactivity.
TEST_F(SessionWatchE2eTest, ALocalSessionWithoutAKeyboardEndsWhenItWaitsForAKey) {
  Write(0);  // the sysop is the caller
  const std::string text = "No keyboard for a local session: no usable sysop terminal and no PORTIX_KEYS.";
  struct Case {
    std::string name;
    std::map<std::string, std::string> env;  // on top of PORTIX_LOCAL=none
  };
  const Case cases[] = {
      {"no sysop's terminal", {}},
      {"a sysop's terminal that cannot be opened", {{"PORTIX_LOCAL", bbs / "no-such-terminal"}}},
      {"standard input and output not a terminal", {{"PORTIX_LOCAL", ""}}},
      {"a keys FIFO that cannot be opened", {{"PORTIX_KEYS", bbs / "no-such-fifo"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(logPath, "");
    fs::remove(bbs / "screen.bin");
    MarkExitInfo();
    DoorCommand command = Command("");
    for (const auto& [name, value] : c.env) command.env[name] = value;
    if (command.env["PORTIX_LOCAL"].empty()) command.env.erase("PORTIX_LOCAL");
    const auto start = std::chrono::steady_clock::now();
    const DoorResult result = RunDoor(command, 60s);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 10s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ScreenFile screen(bbs / "screen.bin");
    EXPECT_TRUE(screen.Contains("press a key")) << "the door ran up to its wait\n" << screen.Dump();
    EXPECT_TRUE(screen.Contains(text)) << screen.Dump();
    EXPECT_NE(result.err.find(text), std::string::npos) << result.err;
    EXPECT_NE(ReadFile(logPath).find(text + "\r\n"), std::string::npos) << ReadFile(logPath);
    ExpectMarkedExitInfoWrittenBack();
  }
}

TEST_F(SessionWatchE2eTest, SysopsKeyThroughTheFifoEndsTheWait) {
  Write(0);  // the sysop is the caller
  KeysFifo keys(bbs / "keys");
  DoorCommand command = Command("");
  keys.Attach(command);
  DoorProcess door(command);
  ASSERT_TRUE(keys.Type("q"));
  // A key typed while the door finishes showing its file is dropped.
  const DoorResult result = door.Wait([&keys] { keys.Type("q"); });
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(logPath).find("Carrier lost."), std::string::npos);
  ScreenFile screen(bbs / "screen.bin");
  EXPECT_TRUE(screen.Contains("press a key")) << screen.Dump();
}

}  // namespace
}  // namespace e2e
