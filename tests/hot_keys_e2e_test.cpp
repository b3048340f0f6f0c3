// Programs a real door runs for the sysop and for text, and the picker's own
// hot keys: the showfile and zonepick binaries on a sample BBS, the caller
// on a pseudo-terminal (the door's standard input and output, so programs
// inherit his line), the sysop's keys through a PORTIX_KEYS FIFO and his
// screen read from PORTIX_VIDEO.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "door/session/exit_info.h"
#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace x = portix::exit_info;
using namespace std::chrono_literals;

// The sysop's keys as his terminal sends them.
const std::string kAltF1 = "\x1b[1;3P";
const std::string kAltF2 = "\x1b[1;3Q";
const std::string kAltF3 = "\x1b[1;3R";
const std::string kAltJ = "\x1bj";
const std::string kAltO = "\x1bo";
const std::string kAltS = "\x1bs";
const std::string kCtrlPgUp = "\x1b[5;5~";
const std::string kDown = "\x1b[B";

std::uint16_t U16At(const std::string& record, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(record.at(offset)) |
                                    static_cast<std::uint8_t>(record.at(offset + 1)) << 8);
}

// Waits (at most 10 s) until the file holds the text.
bool WaitForFileText(const std::string& path, const std::string& text) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (fs::exists(path) && ReadFile(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

class HotKeysE2eTest : public ::testing::Test {
 protected:
  void Write(sample_bbs::SampleBbsOptions options) {
    options.directory = bbs.path();
    options.baudRate = 38400;
    sample_bbs::SampleBbs written;
    const sample_bbs::WriteStatus status = sample_bbs::WriteSampleBbs(options, written);
    ASSERT_TRUE(status.ok()) << status.message();
    nodeDir = written.nodeDir.string();
    systemDir = written.systemDir.string();
    doorDir = written.doorDir.string();
  }
  // A shell script of the test's, in the BBS directory.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = bbs / name;
    WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
  }
  DoorCommand Command(const std::string& binary, const std::vector<std::string>& args) {
    fs::create_symlink(binary, doorDir + "/" + fs::path(binary).filename().string());
    DoorCommand command;
    command.program = doorDir + "/" + fs::path(binary).filename().string();
    command.args = args;
    command.directory = nodeDir;
    command.env["RA"] = systemDir;
    command.env["PORTIX_VIDEO"] = screenFile();
    command.env["PORTIX_LOCAL"] = "none";
    keys.Attach(command);
    caller.Attach(command);
    return command;
  }
  std::string ExitInfo() const { return ReadFile(nodeDir + "/EXITINFO.BBS"); }
  std::string screenFile() const { return bbs / "screen.bin"; }

  TempDir bbs;
  std::string nodeDir;
  std::string systemDir;
  std::string doorDir;
  KeysFifo keys{bbs / "keys"};
  PtyCaller caller;
};

TEST_F(HotKeysE2eTest, AFunctionKeyProgramGetsTheRecordAndTheLineAndTheDoorTakesThemBack) {
  // Alt+F1 runs a program that keeps a copy of the record it is given, notes
  // its arguments, gives the caller 99 minutes (timeLimit) and greets him;
  // Alt+F2 shows a text file afterwards.
  sample_bbs::SampleBbsOptions options;
  options.functionKeyCommands[0] = bbs / "prog.sh *T *F";
  options.functionKeyCommands[1] = "#" + (bbs / "news.txt");
  Write(options);
  Script("prog.sh", "cp EXITINFO.BBS " + (bbs / "seen.bbs") + "\n" + "echo \"$@\" > " + (bbs / "args") +
                        "\nprintf '\\143\\000' | dd of=EXITINFO.BBS bs=1 seek=1293 conv=notrunc 2>/dev/null\n"
                        "printf 'program here\\r\\n'\n");
  WriteFile(bbs / "news.txt", "news for you");
  WriteFile(bbs / "show.txt", "press a key");
  const std::string before = ExitInfo();

  DoorProcess door(Command(BuildDir() + "/examples/showfile", {bbs / "show.txt"}));
  caller.CloseDoorEnd();
  ASSERT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
  ASSERT_TRUE(keys.Type(kAltF1));
  ASSERT_NE(ReadUntil(caller.fd(), "program here").find("program here"), std::string::npos);
  ASSERT_TRUE(keys.Type(kAltF2));
  // The line is the door's again: the file reaches the caller, and his key
  // ends the door (pressed until the door takes it: the display drops the
  // keys that come before its end).
  ASSERT_NE(ReadUntil(caller.fd(), "news for you").find("news for you"), std::string::npos);
  const DoorResult result = door.Wait(KeepPressing(caller.fd(), "k"));
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::string seen = ReadFile(bbs / "seen.bbs");
  ASSERT_EQ(seen.size(), portix::ExitInfo::kSize);
  EXPECT_EQ(seen.substr(x::kUserName, 13), before.substr(x::kUserName, 13));  // the door's record
  EXPECT_EQ(U16At(seen, x::kTimeLimit), 60);
  EXPECT_EQ(seen.at(x::kWriteTime), 5);  // written by the door just before: "HH:MM"
  EXPECT_EQ(ReadFile(bbs / "args"), "60 Ann\n");
  EXPECT_EQ(U16At(ExitInfo(), x::kTimeLimit), 99);  // the program's change went back to the BBS
}

TEST_F(HotKeysE2eTest, ACommandInADisplayedFileRunsWhenTheBbsAllowsIt) {
  sample_bbs::SampleBbsOptions options;
  options.textCommandsAllowed = true;
  Write(options);
  const std::string program = Script("cmd.sh", "touch " + (bbs / "ran") + "\nprintf 'from the command '\n");
  WriteFile(bbs / "show.txt", "before \x18" + program + "|after, press a key");

  DoorProcess door(Command(BuildDir() + "/examples/showfile", {bbs / "show.txt"}));
  caller.CloseDoorEnd();
  const std::string received = ReadUntil(caller.fd(), "press a key");
  EXPECT_EQ(door.Wait(KeepPressing(caller.fd(), "k")).exitCode, 0);
  EXPECT_TRUE(fs::exists(bbs / "ran"));
  const std::size_t at = received.find("before ");
  ASSERT_NE(at, std::string::npos) << received;
  EXPECT_NE(received.find("from the command ", at), std::string::npos) << received;
  EXPECT_NE(received.find("after, press a key", at), std::string::npos) << received;
  EXPECT_EQ(received.find(program), std::string::npos);  // the command is not shown
}

// The sysop's commands with the caller's name inside quotes of their own, run
// for callers whose names are shell commands.
class CallersNameInQuotesE2eTest : public HotKeysE2eTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CallersNameInQuotesE2eTest, StaysTextInTheSysopsQuotes) {
  const std::string name = GetParam();
  const std::string first = name.substr(0, name.find(' '));
  const std::string last = name.find(' ') == std::string::npos ? name : name.substr(name.find(' ') + 1);
  sample_bbs::SampleBbsOptions options;
  options.callerName = name;
  options.textCommandsAllowed = true;
  options.functionKeyCommands[0] = "*C /C printf '%s' 'called by *F *L' >single";
  options.functionKeyCommands[1] = "*C /C echo \"*F\" > double";
  Write(options);
  WriteFile(bbs / "show.txt", "\x18*C /C printf %s \"*L\" >text|press a key");

  DoorCommand command = Command(BuildDir() + "/examples/showfile", {bbs / "show.txt"});
  command.env["COMSPEC"] = "/bin/sh";
  DoorProcess door(command);
  caller.CloseDoorEnd();
  ASSERT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
  // A key of the sysop's while a command runs is the door's, not a hot key:
  // each waits for the one before to be done.
  ASSERT_TRUE(keys.Type(kAltF1));
  ASSERT_TRUE(WaitForFileText(nodeDir + "/single", "called by "));
  ASSERT_TRUE(keys.Type(kAltF2));
  ASSERT_TRUE(WaitForFileText(nodeDir + "/double", "\n"));
  const DoorResult result = door.Wait(KeepPressing(caller.fd(), "k"));
  EXPECT_EQ(result.exitCode, 0) << result.err;

  EXPECT_EQ(ReadFile(nodeDir + "/text"), last);
  EXPECT_EQ(ReadFile(nodeDir + "/single"), "called by " + first + " " + last);
  EXPECT_EQ(ReadFile(nodeDir + "/double"), first + "\n");
  EXPECT_FALSE(fs::exists(nodeDir + "/x"));
}

INSTANTIATE_TEST_SUITE_P(HostileNames, CallersNameInQuotesE2eTest,
                         ::testing::Values("a;touch${IFS}x;b", "$(touch${IFS}x)", "Zed `touch x`'\"\\$HOME"));

TEST_F(HotKeysE2eTest, AShellCommandNamedByTheCallerIsNotRun) {
  sample_bbs::SampleBbsOptions options;
  options.callerName = "touch";
  options.functionKeyCommands[0] = "*C /C *F x";
  Write(options);
  WriteFile(bbs / "show.txt", "press a key");

  DoorCommand command = Command(BuildDir() + "/examples/showfile", {bbs / "show.txt"});
  command.env["COMSPEC"] = "/bin/sh";
  DoorProcess door(command);
  caller.CloseDoorEnd();
  ASSERT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
  ASSERT_TRUE(keys.Type(kAltF1));
  EXPECT_TRUE(WaitForFileText(systemDir + "/RA.LOG",
                              "Command not run: its program name comes from the caller's record."));
  EXPECT_EQ(door.Wait(KeepPressing(caller.fd(), "k")).exitCode, 0);
  EXPECT_FALSE(fs::exists(nodeDir + "/x"));
}

TEST_F(HotKeysE2eTest, ALongInterpreterPathRunsTheShellAndItsCommands) {
  // COMSPEC, 100 characters and more, names a shell that notes how many
  // words each start gets.
  const std::string deep = bbs / ("shells/" + std::string(60, 'd') + "/" + std::string(60, 'e'));
  fs::create_directories(deep);
  const std::string shell = deep + "/sh";
  WriteFile(shell, "#!/bin/sh\necho $# >> " + (bbs / "starts") + "\nexec /bin/sh \"$@\"\n");
  chmod(shell.c_str(), 0755);
  sample_bbs::SampleBbsOptions options;
  options.functionKeyCommands[0] = "*C /C echo ok >out";
  Write(options);
  WriteFile(bbs / "show.txt", "press a key");

  DoorCommand command = Command(BuildDir() + "/examples/showfile", {bbs / "show.txt"});
  command.env["COMSPEC"] = shell;
  DoorProcess door(command);
  caller.CloseDoorEnd();
  ASSERT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
  ASSERT_TRUE(keys.Type(kAltF1));
  // -c, the command and the shell's name; then the sysop's shell, without words.
  ASSERT_TRUE(WaitForFileText(bbs / "starts", "3\n"));
  ASSERT_TRUE(keys.Type(kAltJ));
  EXPECT_TRUE(WaitForFileText(bbs / "starts", "3\n0\n")) << ReadFile(bbs / "starts");
  EXPECT_EQ(door.Wait(KeepPressing(caller.fd(), "k")).exitCode, 0);
  EXPECT_EQ(ReadFile(nodeDir + "/out"), "ok\n");
}

TEST_F(HotKeysE2eTest, ThePickerLocksTheDialoguesAndMovesTheTimeKeys) {
  Write({});
  const std::string pageStat = ReadFile(systemDir + "/PAGESTAT.RA");
  DoorProcess door(Command(ZonepickBinary(), {}));
  caller.CloseDoorEnd();
  ASSERT_TRUE(WaitForScreen(screenFile(), "Page 1 of")) << ScreenFile(screenFile()).Dump();

  // Alt+O and Alt+S ask nothing; Ctrl+PgUp gives a minute; the sysop's Down
  // moves the bar instead of taking one. Then the caller leaves.
  constexpr int kListColumn = 6, kFirstRow = 7;
  constexpr std::uint8_t kBarAttr = 0x1E;
  ASSERT_EQ(ScreenFile(screenFile()).Attr(kListColumn, kFirstRow), kBarAttr);
  ASSERT_TRUE(keys.Type(kAltO + kAltS + kCtrlPgUp + kDown));
  bool moved = false;
  for (int tries = 0; tries < 500 && !moved; ++tries) {
    moved = ScreenFile(screenFile()).Attr(kListColumn, kFirstRow + 1) == kBarAttr;
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(moved) << ScreenFile(screenFile()).Dump();
  EXPECT_FALSE(ScreenFile(screenFile()).Contains("Paging options"));
  EXPECT_FALSE(ScreenFile(screenFile()).Contains("Enter new security"));
  ASSERT_TRUE(Send(caller.fd(), "\x1b"));
  const DoorResult result = door.Wait();
  EXPECT_EQ(result.exitCode, 0) << result.err;

  EXPECT_EQ(U16At(ExitInfo(), x::kTimeLimit), 61);
  EXPECT_EQ(U16At(ExitInfo(), x::kSecurity), 50);
  EXPECT_EQ(ReadFile(systemDir + "/PAGESTAT.RA"), pageStat);
}

}  // namespace
}  // namespace e2e
