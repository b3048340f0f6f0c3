// Trying the door as a caller: scripts/serve-telnet.sh serves the sample BBS
// on a TCP port, and a real telnet client on a pseudo-terminal calls it, moves
// with ANSI cursor keys and chooses an area, which the BBS then finds in
// EXITINFO.BBS.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

TEST(ServeTelnetE2eTest, ATelnetClientChoosesAnAreaOfTheSampleBbs) {
  ASSERT_TRUE(fs::exists(kTelnet)) << "scripts/setup.sh installs the telnet client";
  TempDir dir;
  const std::string sample = dir / "bbs";
  const int port = FreePort();
  ASSERT_GT(port, 0);

  DoorCommand serve;
  serve.program = std::string(PORTIX_SOURCE_DIR) + "/scripts/serve-telnet.sh";
  serve.args = {std::to_string(port)};
  serve.env["BUILD_DIR"] = BuildDir();
  serve.env["ZONEPICK_NO_BUILD"] = "1";
  serve.env["ZONEPICK_SAMPLE_DIR"] = sample;
  DoorProcess server(serve);

  // The client, once the server listens.
  std::unique_ptr<PtyCaller> line;
  std::unique_ptr<DoorProcess> client;
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (received.find("Connected to") == std::string::npos) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no connection: " << received;
    client.reset();
    line = std::make_unique<PtyCaller>();
    DoorCommand telnet;
    telnet.program = kTelnet;
    telnet.args = {"127.0.0.1", std::to_string(port)};
    line->Attach(telnet);
    client = std::make_unique<DoorProcess>(telnet);
    line->CloseDoorEnd();
    received = ReadUntil(line->fd(), "Connected to");
    if (received.find("Connected to") == std::string::npos) std::this_thread::sleep_for(50ms);
  }

  // The group list, then group 2's areas: the bar to the third.
  const std::string screen = sample + "/screen.bin";
  ASSERT_TRUE(WaitForScreen(screen, "[Page 1 of 1] <H>elp")) << ScreenFile(screen).Dump();
  ASSERT_TRUE(Send(line->fd(), "\x1B[B"));
  ASSERT_TRUE(Send(line->fd(), "\r"));
  ASSERT_TRUE(WaitForScreen(screen, "C and C++ Sources")) << ScreenFile(screen).Dump();
  ASSERT_TRUE(Send(line->fd(), "\x1B[B\x1B[B"));
  ASSERT_TRUE(Send(line->fd(), "\r"));
  // The door ends, the server closes the connection and the client ends.
  while (ReadFor(line->fd(), 100, received) && std::chrono::steady_clock::now() < deadline + 10s) {
  }
  const DoorResult telnetResult = client->Wait(10s);
  EXPECT_NE((received + telnetResult.err).find("Connection closed by foreign host"), std::string::npos)
      << telnetResult.err;
  EXPECT_EQ(telnetResult.signal, 0);

  // The BBS finds the record as it gave it, with the group and its third
  // area as the sample caller's list shows them.
  const std::string after = ReadFile(sample + "/ra/EXITINFO.BBS");
  ASSERT_EQ(after.size(), x::kSize);
  auto table = zonepick::AreaTable::Allocate();
  ASSERT_TRUE(zonepick::ReadFileAreas(
      *table, {.systemDir = sample + "/ra/", .security = 50, .flags = 0x05, .columnWidth = 40}, 2));
  EXPECT_EQ(U16(after, x::kFileGroup), 2);
  EXPECT_EQ(U16(after, x::kFileArea), table->Number(3));
  TempDir fresh;
  ASSERT_TRUE(sample_bbs::WriteSampleBbs({.directory = fresh / "bbs", .baudRate = 38400}).ok());
  const std::string before = ReadFile(fresh / "bbs/ra/EXITINFO.BBS");
  for (std::size_t i = 0; i < x::kSize; ++i) {
    if ((i >= x::kWriteTime && i < x::kWriteTime + 6) || (i >= x::kFileArea && i < x::kFileArea + 2) ||
        (i >= x::kFileGroup && i < x::kFileGroup + 2)) {
      continue;
    }
    ASSERT_EQ(after[i], before[i]) << "byte " << i;
  }

  // The telnet client's terminal here is the test, which answers no question.
  EXPECT_NE(ReadFile(sample + "/ra/RA.LOG").find("Caller's terminal: code page 437 (no answer)."), std::string::npos)
      << ReadFile(sample + "/ra/RA.LOG");

  // Ctrl-C, as the sysop stops serving.
  kill(-server.pid(), SIGINT);
  const DoorResult served = server.Wait(10s);
  EXPECT_NE(served.err.find("Call ended (exit code 0): file group 2"), std::string::npos) << served.err;
}

}  // namespace
}  // namespace e2e
