// Doors started from DOOR32.SYS, as today's BBSes start them: the real
// showfile and zonepick binaries in a node directory of a BBS that has no
// RemoteAccess file at all, the caller on an inherited telnet socket, an
// inherited pseudo-terminal or at the local console, the sysop's screen read
// from PORTIX_VIDEO.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tests/emulated_screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The door's descriptor of an inherited line.
constexpr int kLineFd = 5;

enum class Line { Telnet, Terminal, Local };

class Door32E2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(door());
    fs::create_directories(node());
    fs::create_symlink(BuildDir() + "/examples/showfile", door() + "showfile");
    fs::create_symlink(ZonepickBinary(), door() + "zonepick");
    WriteFile(node() + "show.txt", "press a key");
  }

  std::string door() const { return bbs / "door/"; }
  std::string node() const { return bbs / "node1/"; }
  std::string screenFile() const { return bbs / "screen.bin"; }
  std::string logFile() const { return bbs / "door.log"; }

  // A DOOR32.SYS of the caller Ann Fletcher on node 3 of "Harbour BBS 2.1".
  static std::string Door32(const std::string& type, const std::string& fd, const std::string& speed = "38400",
                            const std::string& emulation = "1") {
    std::string text;
    for (const std::string& line : {type, fd, speed, std::string("Harbour BBS 2.1"), std::string("17"),
                                    std::string("Ann Fletcher"), std::string("annie"), std::string("50"),
                                    std::string("45"), emulation, std::string("3")}) {
      text += line + "\r\n";
    }
    return text;
  }

  // The door started in the node directory with the DOOR32.SYS at path, named
  // by "-D PATH" or by PORTIX_DROP_FILE.
  DoorCommand Command(const std::string& program, const std::string& path, bool byWords,
                      std::vector<std::string> words) {
    DoorCommand command;
    command.program = door() + program;
    command.args = std::move(words);
    if (byWords) {
      command.args.insert(command.args.begin(), {"-D", path});
    } else {
      command.env["PORTIX_DROP_FILE"] = path;
    }
    command.directory = node();
    command.env["PORTIX_VIDEO"] = screenFile();
    command.env["PORTIX_LOG"] = logFile();
    return command;
  }

  // Waits until screen row 1..25 starts with text.
  bool RowStartsWith(int row, const std::string& text) const {
    for (int tries = 0; tries < 1000; ++tries) {
      if (ScreenFile(screenFile()).Row(row).rfind(text, 0) == 0) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  TempDir bbs;
};

TEST_F(Door32E2eTest, ShowfileServesTheCallerOnEachLineWithHisStatusLine) {
  const struct {
    Line line;
    std::string name;  // the file's name on the disk; the door is told DOOR32.SYS
    bool byWords;
  } cases[] = {
      {Line::Telnet, "DOOR32.SYS", true},
      {Line::Terminal, "door32.sys", false},
      {Line::Local, "Door32.Sys", true},
  };
  for (const auto& c : cases) {
    const std::string lineName = c.line == Line::Telnet ? "telnet" : c.line == Line::Terminal ? "terminal" : "local";
    SCOPED_TRACE(lineName + (c.byWords ? ", -D" : ", PORTIX_DROP_FILE"));
    for (const auto& entry : fs::directory_iterator(node())) {
      if (entry.path().filename() != "show.txt") fs::remove(entry.path());
    }
    const std::string type = c.line == Line::Telnet ? "2" : c.line == Line::Terminal ? "1" : "0";
    const std::string dropFile = Door32(type, c.line == Line::Local ? "0" : std::to_string(kLineFd));
    WriteFile(node() + c.name, dropFile);

    DoorCommand command = Command("showfile", node() + "DOOR32.SYS", c.byWords, {"show.txt"});
    SocketCaller socket;
    PtyCaller terminal;
    int callerFd = terminal.fd();
    if (c.line == Line::Telnet) {
      command.inheritedFds[kLineFd] = socket.doorFd();
      callerFd = socket.fd();
    } else if (c.line == Line::Terminal) {
      command.inheritedFds[kLineFd] = terminal.doorFd();
    } else {
      terminal.Attach(command);  // the sysop's terminal, who is the caller
    }
    if (c.line != Line::Local) command.env["PORTIX_LOCAL"] = "none";
    DoorProcess showfile(command);
    socket.CloseDoorEnd();
    terminal.CloseDoorEnd();

    const std::string received = ReadUntil(callerFd, "press a key");
    EXPECT_NE(received.find("press a key"), std::string::npos) << ::testing::PrintToString(received);
    if (c.line == Line::Telnet) {
      EXPECT_EQ(received.substr(0, 3), "\xFF\xFB\x01") << "the door speaks telnet";
    }
    // The caller of DOOR32.SYS on the status line's page 1, never sent to him.
    const std::string speed = c.line == Line::Local ? "0" : "38400";
    EXPECT_TRUE(RowStartsWith(24, "Ann Fletcher of  at " + speed + " bps")) << ScreenFile(screenFile()).Dump();
    EXPECT_TRUE(RowStartsWith(25, "Security: 50    Time: 4")) << ScreenFile(screenFile()).Dump();
    const ScreenFile screen(screenFile());
    EXPECT_EQ(screen.Row(24).substr(69), "[Line: 3]");
    EXPECT_EQ(screen.Row(25).substr(43, 6), "[ANSI]");
    if (c.line != Line::Local) {
      EXPECT_EQ(received.find("Security:"), std::string::npos);
    }

    const DoorResult result = showfile.Wait(KeepPressing(callerFd, "k"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(node() + c.name), dropFile);
    for (const auto& entry : fs::directory_iterator(node())) {
      EXPECT_TRUE(entry.path().filename() == "show.txt" || entry.path().filename() == c.name)
          << "the door wrote " << entry.path();
    }
  }
}

TEST_F(Door32E2eTest, ABadFileStartsNoSession) {
  const std::string path = node() + "DOOR32.SYS";
  const auto replaced = [](std::string text, int line, const std::string& value) {
    std::size_t at = 0;
    for (int n = 1; n < line; ++n) at = text.find("\r\n", at) + 2;
    return text.replace(at, text.find("\r\n", at) - at, value);
  };
  const std::string local = Door32("0", "0");
  const std::string tenLines = local.substr(0, local.rfind("3\r\n"));
  const std::string where = "DOOR32.SYS " + path + ", ";
  const struct {
    std::string name;
    std::optional<std::string> file;  // none: no file
    std::string error;
  } cases[] = {
      {"no file", std::nullopt, "Cannot open DOOR32.SYS " + path},
      {"empty", "", "DOOR32.SYS " + path + " has 0 lines, not 11"},
      {"ten lines", tenLines, "DOOR32.SYS " + path + " has 10 lines, not 11"},
      {"line type 3", Door32("3", "0"), where + "line 1 (line type): \"3\" is not 0 (local), 1 (serial) or 2 (telnet)"},
      {"line type telnet", Door32("telnet", "0"),
       where + "line 1 (line type): \"telnet\" is not 0 (local), 1 (serial) or 2 (telnet)"},
      {"descriptor not a number", Door32("2", "socket"), where + "line 2 (descriptor): \"socket\" is not a descriptor number"},
      {"descriptor not open", Door32("2", "250"), where + "line 2 (descriptor): \"250\" is not open"},
      {"negative descriptor", Door32("1", "-1"), where + "line 2 (descriptor): \"-1\" is not a descriptor number"},
      {"speed", Door32("0", "0", "fast"), where + "line 3 (connect speed): \"fast\" is not a number from 0 to 2147483647"},
      {"user record", replaced(local, 5, "-5"), where + "line 5 (user record): \"-5\" is not a number from 0 to 32767"},
      {"no name", replaced(local, 6, "  "), where + "line 6 (caller's name): is empty"},
      {"security", replaced(local, 8, "70000"), where + "line 8 (security level): \"70000\" is not a number from 0 to 65535"},
      {"minutes", replaced(local, 9, "-3"), where + "line 9 (minutes left): \"-3\" is not a number from 0 to 2147483647"},
      {"emulation", Door32("0", "0", "0", "5"),
       where + "line 10 (emulation): \"5\" is not 0 (ASCII), 1 (ANSI), 2 (AVATAR), 3 (RIP) or 4 (maximum graphics)"},
      {"node", replaced(local, 11, "256"), where + "line 11 (node number): \"256\" is not a number from 0 to 255"},
      {"control characters", replaced(local, 3, "\x1B[2J"),
       where + "line 3 (connect speed): \"?[2J\" is not a number from 0 to 2147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    fs::remove(logFile());
    if (c.file) WriteFile(path, *c.file);
    DoorCommand command = Command("showfile", path, /*byWords=*/true, {"show.txt"});
    command.env["PORTIX_LOCAL"] = "none";
    const DoorResult result = RunDoor(command);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("\u25A0 " + c.error + "\n"), std::string::npos) << result.err;
    EXPECT_NE(ReadFile(logFile()).find(" " + c.error + "; no session.\r\n"), std::string::npos) << ReadFile(logFile());
    const ScreenFile screen(screenFile());
    EXPECT_TRUE(screen.Contains("\xFE " + c.error.substr(0, 40))) << screen.Dump();
    EXPECT_FALSE(screen.Contains("press a key")) << screen.Dump();
  }

  // A descriptor that is open but no line: a pipe (the door's own wake pipe
  // stands at such a number when a stale file names it) and a plain file.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const int plainFile = open(path.c_str(), O_RDONLY);
  for (const int notALine : {pipeEnds[1], plainFile}) {
    fs::remove(logFile());
    WriteFile(path, Door32("1", std::to_string(kLineFd)));
    DoorCommand command = Command("showfile", path, /*byWords=*/true, {"show.txt"});
    command.env["PORTIX_LOCAL"] = "none";
    command.inheritedFds[kLineFd] = notALine;
    const std::string error = where + "line 2 (descriptor): \"5\" is not a socket or terminal";
    const DoorResult result = RunDoor(command);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("\u25A0 " + error + "\n"), std::string::npos) << result.err;
    EXPECT_NE(ReadFile(logFile()).find(" " + error + "; no session.\r\n"), std::string::npos);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  close(plainFile);

  // "-D" with nothing after it.
  DoorCommand command = Command("showfile", "", /*byWords=*/false, {"-D"});
  command.env.erase("PORTIX_DROP_FILE");
  command.env["PORTIX_LOCAL"] = "none";
  const DoorResult result = RunDoor(command);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.err.find("\u25A0 -D names no DOOR32.SYS\n"), std::string::npos) << result.err;
}

TEST_F(Door32E2eTest, ZonepickWithoutRemoteAccessAreaFilesSaysSoAndEnds) {
  for (const std::string words : {"FILE", "MAIL AREA"}) {
    SCOPED_TRACE(words);
    fs::remove(logFile());
    WriteFile(node() + "DOOR32.SYS", Door32("2", std::to_string(kLineFd)));
    SocketCaller caller;
    DoorCommand command = Command("zonepick", node() + "DOOR32.SYS", /*byWords=*/true, {});
    for (std::size_t at = 0, next; at < words.size(); at = next + 1) {
      next = std::min(words.find(' ', at), words.size());
      command.args.push_back(words.substr(at, next - at));
    }
    command.env["PORTIX_LOCAL"] = "none";
    command.inheritedFds[kLineFd] = caller.doorFd();
    DoorProcess zonepick(command);
    caller.CloseDoorEnd();
    std::string received;
    const DoorResult result = zonepick.Wait([&] { ReadFor(caller.fd(), 0, received); });
    ReadFor(caller.fd(), 100, received);
    received = TelnetPayload(received);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(received.find("This door needs the area files of a RemoteAccess BBS, returning to "),
              std::string::npos)
        << ::testing::PrintToString(received);
    EXPECT_NE(received.find("Harbour BBS 2.1"), std::string::npos);
    const std::string files = words == "FILE" ? "FGROUPS.RA, FILES.RA" : "MESSAGES.RA";
    EXPECT_NE(ReadFile(logFile()).find(" ZPICK: No RemoteAccess area files (" + files + "), back to the BBS.\r\n"),
              std::string::npos)
        << ReadFile(logFile());
  }
}

}  // namespace
}  // namespace e2e
