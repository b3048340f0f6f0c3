#include "door/node/external_command.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "door/output/caller_line_testing.h"
#include "door/output/caller_port.h"
#include "door/output/output_hooks.h"
#include "door/session/door_session.h"
#include "platform/dos_file.h"
#include "platform/local_terminal.h"
#include "tools/sample_bbs/scratch_directory.h"

namespace portix {
namespace {

namespace fs = std::filesystem;

// A remote caller on a socket (the door's end inherited as descriptor N,
// PORTIX_PORT=fd:N), EXITINFO.BBS in the node's directory, which is the
// directory the door was started in.
class ExternalCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node_ = scratch_.path() / "node1";
    fs::create_directories(node_);
    fs::create_directories(scratch_.path() / "ra");
    savedDirectory_ = platform::CurrentDirectory();
    ResetSession();
    DoorSession& s = Session();
    s.started = true;
    s.entryDir = node_.string();
    s.startDir = node_.string() + "/";
    s.systemDir = (scratch_.path() / "ra").string() + "/";
    s.exitInfoPath = node_.string() + "/EXITINFO.BBS";
    s.exitInfo.SetU16(exit_info::kBaudRate, 38400);
    s.exitInfo.SetText(exit_info::kUserName, 35, "Ann Fletcher");
    s.exitInfo.setTimeLimit(33);
    s.exitInfoLoaded = true;
    s.raConfig.setLogFileName(Path("PORTIX.LOG"));
    Write("node1/EXITINFO.BBS", std::string(ExitInfo::kSize, '\0'));
    setenv("PORTIX_LOCAL", "none", 1);
    testing::ResetOutputPath();
    line_ = testing::OpenSocketCallerLine();
    ASSERT_GE(line_.callerFd, 0);
    savedHooks_ = Hooks();
    Hooks().showStatusPage = [](int request) { Session().exitInfo.setStatusPage(request > 10 ? request - 10 : request); };
    Hooks().pollKeys = nullptr;
    // The caller takes what he is sent, as a terminal does (the door waits
    // for its output to reach him before a program runs).
    reader_.Start(line_.callerFd);
  }
  void TearDown() override {
    reader_.Stop(-1);
    Hooks() = savedHooks_;
    testing::CloseSocketCallerLine(line_);
    platform::CloseLocalTerminal();
    unsetenv("PORTIX_LOCAL");
    unsetenv("COMSPEC");
    platform::ChangeDirectory(savedDirectory_);
    ResetSession();
  }

  std::string Path(const std::string& name) const { return (scratch_.path() / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A shell script the test writes and the door runs.
  std::string Script(const std::string& name, const std::string& body) const {
    Write(name, "#!/bin/sh\n" + body);
    chmod(Path(name).c_str(), 0755);
    return Path(name);
  }
  // What the caller has taken since the start.
  std::string CallerReceived() { return reader_.Stop(line_.callerFd); }
  int doorFd() const { return line_.doorFd; }
  int callerFd() const { return line_.callerFd; }

 private:
  sample_bbs::ScratchDirectory scratch_;
  fs::path node_;
  std::string savedDirectory_;
  testing::SocketCallerLine line_;
  OutputHooks savedHooks_{};
  testing::CallerReader reader_;
};

TEST_F(ExternalCommandTest, TheProgramSeesTheRecordChangesItAndTheDoorTakesTheChangeOver) {
  // The program keeps a copy of the record it finds, notes where it runs, and
  // gives the caller 99 minutes (timeLimit, offset 1293).
  const std::string program = Script(
      "change.sh",
      "cp EXITINFO.BBS " + Path("seen.bbs") + "\npwd > " + Path("where") +
          "\nprintf '\\143\\000' | dd of=EXITINFO.BBS bs=1 seek=1293 conv=notrunc 2>/dev/null\n");
  DoorSession& s = Session();
  s.idleTicks = 500;
  s.idleTicksAtCheck = 400;
  ASSERT_TRUE(platform::ChangeDirectory(Path("ra")));

  RunExternal(program);

  const std::string seen = Read("seen.bbs");
  ASSERT_EQ(seen.size(), ExitInfo::kSize);
  EXPECT_EQ(static_cast<std::uint8_t>(seen[exit_info::kTimeLimit]), 33);
  EXPECT_EQ(seen.substr(exit_info::kUserName, 13), "\x0C" "Ann Fletcher");
  EXPECT_EQ(Read("where"), Path("node1") + "\n");  // in the directory the door was started in
  EXPECT_EQ(s.exitInfo.timeLimit(), 99);
  EXPECT_EQ(platform::CurrentDirectory(), Path("ra"));  // and back where the door was
  EXPECT_EQ(s.idleTicks, 0);
  EXPECT_EQ(s.idleTicksAtCheck, 0);
  EXPECT_FALSE(s.clockFrozen);
}

TEST_F(ExternalCommandTest, TheCallersLineCarriesTheProgramBetweenTheDoorsOutput) {
  const std::string program =
      Script("talk.sh", "printf 'from the program' >&" + std::to_string(doorFd()) + "\n");
  std::cout << "before " << std::flush;
  RunExternal(program);
  std::cout << " after" << std::flush;
  WaitOutputDrained();
  EXPECT_EQ(CallerReceived(), "before from the program after");
  // The line is open again and reads the caller's keys.
  ASSERT_EQ(send(callerFd(), "k", 1, 0), 1);
  pollfd readable{PortInputFd(), POLLIN, 0};
  ASSERT_EQ(poll(&readable, 1, 5000), 1);
  ASSERT_TRUE(CharReceived());
  EXPECT_EQ(ReceiveChar(), 'k');
  EXPECT_TRUE(CarrierPresent());
}


// The caller's keys that reach the door within a few seconds, up to count.
std::string KeysReceived(std::size_t count) {
  std::string keys;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (keys.size() < count && std::chrono::steady_clock::now() < deadline) {
    if (CharReceived()) {
      keys += static_cast<char>(ReceiveChar());
      continue;
    }
    pollfd readable{PortInputFd(), POLLIN, 0};
    poll(&readable, 1, 10);
  }
  return keys;
}

TEST_F(ExternalCommandTest, KeysTypedBeforeAndDuringAProgramReachTheDoorAfterIt) {
  // "ab" arrives in one piece: the door takes it in from the line and reads
  // "a"; "b" waits in the door when the program starts.
  ASSERT_EQ(send(callerFd(), "ab", 2, 0), 2);
  EXPECT_EQ(KeysReceived(1), "a");
  ASSERT_TRUE(CharReceived());
  // The program runs until the caller has typed "c" meanwhile.
  const std::string program = Script(
      "wait.sh", "touch " + Path("running") + "\ni=0\nwhile [ ! -e " + Path("go") +
                     " ] && [ $i -lt 2000 ]; do sleep 0.01; i=$((i+1)); done\n");
  std::thread caller([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(Path("running")) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    [[maybe_unused]] const ssize_t sent = send(callerFd(), "c", 1, 0);
    Write("go", "");
  });
  RunExternal(program);
  caller.join();
  EXPECT_EQ(KeysReceived(2), "bc");
}

TEST_F(ExternalCommandTest, ACallersNameStaysTextToTheProgramAndToTheShell) {
  Script("args.sh", "for a in \"$@\"; do printf '%s|' \"$a\"; done > " + Path("args") + "\n");
  setenv("COMSPEC", "/bin/sh", 1);
  for (const std::string name : {"x; touch PWNED", "$(touch PWNED)", "`touch PWNED` >x", "a'b \"c|d",
                                 "Zed Q Public"}) {
    SCOPED_TRACE(name);
    Session().exitInfo.SetText(exit_info::kUserName, 35, name);
    const std::string first = name.substr(0, name.find(' '));
    const std::string last = name.substr(name.find(' ') + 1);
    // Without a shell and through it, each value is one word, as it stands.
    RunExternal(Path("args.sh") + " *F *L");
    EXPECT_EQ(Read("args"), first + "|" + last + "|");
    RunExternal("*C /C " + Path("args.sh") + " *F *L");
    EXPECT_EQ(Read("args"), first + "|" + last + "|");
    RunExternal("*C /C " + Path("args.sh") + " '*F *L' \"*L\"");
    EXPECT_EQ(Read("args"), first + " " + last + "|" + last + "|");
    EXPECT_FALSE(fs::exists(Path("node1/PWNED")));
    EXPECT_FALSE(fs::exists(Path("node1/x")));
  }
}

TEST_F(ExternalCommandTest, AProgramNamedByTheCallersRecordIsNotRun) {
  Script("node1/touch", "touch PWNED\n");
  setenv("COMSPEC", "/bin/sh", 1);
  const struct {
    std::string line;
    std::string userName;
  } cases[] = {
      {"*F *L", "./touch PWNED"},
      {"*C /C *F PWNED", "touch"},
      {"*C /C true && *F PWNED", "touch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove(Path("PORTIX.LOG"));
    Session().exitInfo.SetText(exit_info::kUserName, 35, c.userName);
    RunExternal(c.line);
    EXPECT_FALSE(fs::exists(Path("node1/PWNED")));
    EXPECT_NE(Read("PORTIX.LOG").find("Command not run: its program name comes from the caller's record."),
              std::string::npos);
  }
}

TEST_F(ExternalCommandTest, TheInterpreterRunsWholeHoweverLongItsPath) {
  // COMSPEC in a deep directory: a shell that notes each start.
  const std::string deep = "shells/" + std::string(60, 'd') + "/" + std::string(60, 'e');
  fs::create_directories(Path(deep));
  const std::string shell = Script(deep + "/sh", "echo started >> " + Path("starts") + "\nexec /bin/sh \"$@\"\n");
  ASSERT_GT(shell.size(), 130u);
  setenv("COMSPEC", shell.c_str(), 1);
  RunExternal("*C /C printf %s ok >out");
  EXPECT_EQ(Read("node1/out"), "ok");
  RunExternal("*C", ProgramConsole::SysopsTerminal);
  EXPECT_EQ(Read("starts"), "started\nstarted\n");
}

TEST_F(ExternalCommandTest, ChatRequestDroppedWithHashMarker) {
  // The program asks for a chat (wantsChat, offset 1317).
  const std::string program =
      Script("chat.sh", "printf '\\001' | dd of=EXITINFO.BBS bs=1 seek=1317 conv=notrunc 2>/dev/null\n");
  RunExternal(program);
  EXPECT_EQ(Session().exitInfo.U8(exit_info::kWantsChat), 1);
  RunExternal(program + " *#");
  EXPECT_EQ(Session().exitInfo.U8(exit_info::kWantsChat), 0);
}

TEST_F(ExternalCommandTest, TheSysopsShellNeverGetsTheCallersLine) {
  // The door's standard input stands for the caller's line here.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const int savedStdin = dup(STDIN_FILENO);
  dup2(pipeFds[0], STDIN_FILENO);
  setenv("COMSPEC", Script("shell.sh", "readlink /proc/self/fd/0 > " + Path("stdin") + "\n").c_str(), 1);
  RunExternal("*C");
  EXPECT_EQ(Read("stdin").rfind("pipe:", 0), 0u) << Read("stdin");
  // Without a sysop's terminal his shell gets /dev/null and ends at once.
  RunExternal("*C", ProgramConsole::SysopsTerminal);
  EXPECT_EQ(Read("stdin"), "/dev/null\n");
  dup2(savedStdin, STDIN_FILENO);
  close(savedStdin);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST_F(ExternalCommandTest, NothingToRunAndProgramsThatDoNotStartChangeNothing) {
  for (const std::string line : {"", "   ", "/no/such/program *F", "*H*M"}) {
    SCOPED_TRACE(line);
    RunExternal(line);
    EXPECT_EQ(Session().exitInfo.timeLimit(), 33);
    EXPECT_TRUE(CarrierPresent());
  }
}

}  // namespace
}  // namespace portix
