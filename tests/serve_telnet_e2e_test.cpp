// Trying the door as a caller: scripts/serve-telnet.sh serves the sample BBS
// on a TCP port, and real telnet clients on pseudo-terminals call it, move
// with ANSI cursor keys and choose areas, which the BBS then finds in their
// nodes' EXITINFO.BBS. Several callers at once each get a node of their own.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "door/session/exit_info.h"
#include "picker/area_readers.h"
#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace x = portix::exit_info;
using namespace std::chrono_literals;

constexpr const char* kTelnet = "/usr/bin/telnet";

// A TCP port nobody listens on now.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  close(fd);
  return ntohs(address.sin_port);
}

std::uint16_t U16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// The script serving a sample BBS of that many nodes on a free port.
class Server {
 public:
  explicit Server(const std::string& sample, int nodes = 4) : sample_(sample), port_(FreePort()) {
    DoorCommand serve;
    serve.program = std::string(PORTIX_SOURCE_DIR) + "/scripts/serve-telnet.sh";
    serve.args = {std::to_string(port_)};
    serve.env["BUILD_DIR"] = BuildDir();
    serve.env["ZONEPICK_NO_BUILD"] = "1";
    serve.env["ZONEPICK_SAMPLE_DIR"] = sample;
    serve.env["ZONEPICK_NODES"] = std::to_string(nodes);
    process_.emplace(serve);
  }
  int port() const { return port_; }
  std::string node(int n) const { return sample_ + "/node" + std::to_string(n); }
  // Waits (up to 10 s) until no call holds node n: the script serving it,
  // which holds the node's lock for the call and says how it ended, has
  // ended. Its door is gone before that, and with it the node's activity file.
  bool WaitUntilFree(int n) const {
    const std::string lock = sample_ + "/node" + std::to_string(n) + ".lock";
    for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
      const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
      const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (fd >= 0) close(fd);
      if (free) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // Ctrl-C, as the sysop stops serving; what the script said meanwhile.
  DoorResult Stop() {
    kill(-process_->pid(), SIGINT);
    return process_->Wait(10s);
  }

 private:
  std::string sample_;
  int port_;
  std::optional<DoorProcess> process_;
};

// A telnet client on a pseudo-terminal, connected to the server (it may take
// a moment to listen).
struct TelnetCall {
  explicit TelnetCall(const Server& server) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (received.find("Connected to") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      client.reset();
      line = std::make_unique<PtyCaller>();
      DoorCommand telnet;
      telnet.program = kTelnet;
      telnet.args = {"127.0.0.1", std::to_string(server.port())};
      line->Attach(telnet);
      client = std::make_unique<DoorProcess>(telnet);
      line->CloseDoorEnd();
      received = ReadUntil(line->fd(), "Connected to");
      if (received.find("Connected to") == std::string::npos) std::this_thread::sleep_for(50ms);
    }
  }
  bool connected() const { return received.find("Connected to") != std::string::npos; }
  // Reads until the server closes the connection and the client ends.
  DoorResult End() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (ReadFor(line->fd(), 100, received) && std::chrono::steady_clock::now() < deadline) {
    }
    return client->Wait(10s);
  }
  int fd() const { return line->fd(); }

  std::unique_ptr<PtyCaller> line;
  std::unique_ptr<DoorProcess> client;
  std::string received;
};

// Waits up to 10 s for a file to be there, or gone.
bool WaitForFile(const std::string& path, bool there) {
  for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
    if (fs::exists(path) == there) return true;
    std::this_thread::sleep_for(10ms);
  }
  return fs::exists(path) == there;
}

// The caller's record as the sample BBS gave it to node n.
std::string FreshExitInfo(int nodes, int n) {
  TempDir fresh;
  sample_bbs::SampleBbs written;
  EXPECT_TRUE(sample_bbs::WriteSampleBbs(
                  {.directory = fresh / "bbs", .baudRate = 38400, .multiLine = true, .nodes = static_cast<std::uint8_t>(nodes)},
                  written)
                  .ok());
  return ReadFile((written.nodeDirs[n - 1] / "EXITINFO.BBS").string());
}

// Every byte but the write-back time and the fields named is as it was.
void ExpectUnchangedBut(const std::string& after, const std::string& before, std::initializer_list<std::size_t> fields) {
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    bool changes = i >= x::kWriteTime && i < x::kWriteTime + 6;
    for (std::size_t field : fields) changes = changes || (i >= field && i < field + 2);
    if (!changes) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
}

TEST(ServeTelnetE2eTest, ATelnetClientChoosesAnAreaOfTheSampleBbs) {
  ASSERT_TRUE(fs::exists(kTelnet)) << "scripts/setup.sh installs the telnet client";
  TempDir dir;
  const std::string sample = dir / "bbs";
  Server server(sample);
  ASSERT_GT(server.port(), 0);
  TelnetCall call(server);
  ASSERT_TRUE(call.connected()) << "no connection: " << call.received;

  // The group list, then group 2's areas: the bar to the third.
  const std::string screen = server.node(1) + "/screen.bin";
  ASSERT_TRUE(WaitForScreen(screen, "[Page 1 of 1] <H>elp")) << ScreenFile(screen).Dump();
  ASSERT_TRUE(Send(call.fd(), "\x1B[B"));
  ASSERT_TRUE(Send(call.fd(), "\r"));
  ASSERT_TRUE(WaitForScreen(screen, "C and C++ Sources")) << ScreenFile(screen).Dump();
  ASSERT_TRUE(Send(call.fd(), "\x1B[B\x1B[B"));
  ASSERT_TRUE(Send(call.fd(), "\r"));
  // The door ends, the server closes the connection and the client ends.
  const DoorResult telnetResult = call.End();
  EXPECT_NE((call.received + telnetResult.err).find("Connection closed by foreign host"), std::string::npos)
      << telnetResult.err;
  EXPECT_EQ(telnetResult.signal, 0);

  // The BBS finds the record as it gave it, with the group and its third
  // area as the sample caller's list shows them.
  const std::string after = ReadFile(server.node(1) + "/EXITINFO.BBS");
  ASSERT_EQ(after.size(), x::kSize);
  auto table = zonepick::AreaTable::Allocate();
  ASSERT_TRUE(zonepick::ReadFileAreas(
      *table, {.systemDir = sample + "/ra/", .security = 50, .flags = 0x05, .columnWidth = 40}, 2));
  EXPECT_EQ(U16(after, x::kFileGroup), 2);
  EXPECT_EQ(U16(after, x::kFileArea), table->Number(3));
  ExpectUnchangedBut(after, FreshExitInfo(4, 1), {x::kFileArea, x::kFileGroup});

  // The telnet client's terminal here is the test, which answers no question.
  EXPECT_NE(ReadFile(sample + "/ra/RA.LOG").find("Caller's terminal: code page 437 (no answer)."), std::string::npos)
      << ReadFile(sample + "/ra/RA.LOG");

  EXPECT_TRUE(server.WaitUntilFree(1));
  const DoorResult served = server.Stop();
  EXPECT_NE(served.err.find("Node 1: call ended (exit code 0): file group 2"), std::string::npos) << served.err;
  // The log it names is there.
  EXPECT_NE(served.err.find("The BBS's log: " + sample + "/ra/RA.LOG\n"), std::string::npos) << served.err;
  EXPECT_TRUE(fs::exists(sample + "/ra/RA.LOG"));
}

// Two callers at once, each on a node of his own, shown to the other nodes
// and in the log by his node; a third finds every node busy. A node is free
// again when its caller leaves, and the next caller takes it, starting from
// the node's drop files as they were written.
TEST(ServeTelnetE2eTest, CallersAtOnceEachGetANodeOfTheirOwn) {
  ASSERT_TRUE(fs::exists(kTelnet)) << "scripts/setup.sh installs the telnet client";
  TempDir dir;
  const std::string sample = dir / "bbs";
  Server server(sample, 2);
  ASSERT_GT(server.port(), 0);
  const std::string ra = sample + "/ra/";

  TelnetCall first(server);
  ASSERT_TRUE(first.connected()) << first.received;
  ASSERT_TRUE(WaitForScreen(server.node(1) + "/screen.bin", "[Page 1 of 1] <H>elp"));
  TelnetCall second(server);
  ASSERT_TRUE(second.connected()) << second.received;
  ASSERT_TRUE(WaitForScreen(server.node(2) + "/screen.bin", "[Page 1 of 1] <H>elp"));
  // The node's activity files tell the other nodes who is in a door.
  EXPECT_TRUE(fs::exists(ra + "UserDoes.1"));
  EXPECT_TRUE(fs::exists(ra + "UserDoes.2"));

  TelnetCall third(server);
  ASSERT_TRUE(third.connected()) << third.received;
  third.End();
  EXPECT_NE(third.received.find("All 2 nodes are busy; please call again later."), std::string::npos)
      << third.received;

  // The first caller chooses group 2's first area, and leaves node 1 free.
  ASSERT_TRUE(Send(first.fd(), "\x1B[B\r"));
  ASSERT_TRUE(WaitForScreen(server.node(1) + "/screen.bin", "C and C++ Sources"));
  ASSERT_TRUE(Send(first.fd(), "\r"));
  first.End();
  ASSERT_TRUE(WaitForFile(ra + "UserDoes.1", false));
  ASSERT_TRUE(server.WaitUntilFree(1));  // the door is gone, its record written
  const std::string firstChoice = ReadFile(server.node(1) + "/EXITINFO.BBS");
  EXPECT_EQ(U16(firstChoice, x::kFileGroup), 2);

  // The next caller gets node 1, whose record starts as it was written.
  TelnetCall next(server);
  ASSERT_TRUE(next.connected()) << next.received;
  ASSERT_TRUE(WaitForFile(ra + "UserDoes.1", true));
  // (The first caller's door cleared its screen when he chose.)
  ASSERT_TRUE(WaitForScreen(server.node(1) + "/screen.bin", "[Page 1 of 1] <H>elp"));
  ASSERT_TRUE(Send(next.fd(), "\r"));  // group 1
  ASSERT_TRUE(WaitForScreen(server.node(1) + "/screen.bin", "General Files"));
  ASSERT_TRUE(Send(next.fd(), "\r"));  // its first area
  next.End();
  ASSERT_TRUE(WaitForFile(ra + "UserDoes.1", false));
  ASSERT_TRUE(server.WaitUntilFree(1));
  const std::string nextChoice = ReadFile(server.node(1) + "/EXITINFO.BBS");
  EXPECT_EQ(U16(nextChoice, x::kFileGroup), 1);
  ExpectUnchangedBut(nextChoice, FreshExitInfo(2, 1), {x::kFileArea, x::kFileGroup});

  // The second caller hangs up: node 2's door logs it under its node.
  kill(second.client->pid(), SIGKILL);
  second.client->Wait(10s);
  second.line->HangUp();
  ASSERT_TRUE(WaitForFile(ra + "UserDoes.2", false));
  ASSERT_TRUE(server.WaitUntilFree(2));
  EXPECT_NE(ReadFile(ra + "RA.LOG").find(" RA02 Carrier lost.\r\n"), std::string::npos) << ReadFile(ra + "RA.LOG");
  ExpectUnchangedBut(ReadFile(server.node(2) + "/EXITINFO.BBS"), FreshExitInfo(2, 2), {});

  const DoorResult served = server.Stop();
  const std::string monitor = BuildDir() + "/tools/monitor/zonepick-monitor ";
  for (int n : {1, 2}) {
    const std::string node = server.node(n);
    EXPECT_NE(served.err.find("node " + std::to_string(n) + ": " + monitor + node + "/screen.bin " + node + "/keys\n"),
              std::string::npos)
        << served.err;
  }
  for (const char* said : {"Node 1: a caller from 127.0.0.1.", "Node 2: a caller from 127.0.0.1.",
                           "All 2 nodes busy for a caller from 127.0.0.1.", "Node 1: call ended (exit code 0): file group 2",
                           "Node 1: call ended (exit code 0): file group 1", "Node 2: call ended (exit code 0)"}) {
    EXPECT_NE(served.err.find(said), std::string::npos) << said << "\n" << served.err;
  }
}

}  // namespace
}  // namespace e2e
