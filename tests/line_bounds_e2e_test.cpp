// What a hostile caller's line can make a real door hold. The caller is on a
// socket pair, raw (PORTIX_PORT=fd:0) or speaking telnet (telnet:0), and
// sends more than any caller types: keys far faster than the door takes them,
// a compressed stream the door never agreed to, option requests without ever
// reading the answers. Whatever he sends, the door's memory stays within a
// few megabytes of what it held before (read from /proc and from the door's
// peak at its end), it ends as a door ends, and the caller's record goes back
// to the BBS.

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "door/session/exit_info.h"
#include "tests/caller_lines.h"
#include "tests/door_call.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;

// Growth of the door's memory that still counts as bounded: far below what
// the callers below send, far above a few buffers of the door's own.
constexpr long kBoundedGrowthKb = 16 << 10;
// What the flooding callers send at most.
constexpr std::size_t kFlood = 64 << 20;

// The door's peak resident memory so far (VmHWM), in KB; 0 when unknown.
long PeakMemoryKb(int pid) {
  const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
  const std::size_t at = status.find("VmHWM:");
  return at == std::string::npos ? 0 : std::stol(status.substr(at + 6));
}

// Sends bytes over and over, from sent on (counting on past their end), as
// far as the line takes them now and until limit bytes have gone in all;
// false once the line is closed.
bool SendWhatFits(int fd, const std::string& bytes, std::size_t& sent, std::size_t limit) {
  while (sent < limit) {
    const std::size_t at = sent % bytes.size();
    const std::size_t size = std::min(bytes.size() - at, limit - sent);
    const ssize_t n = send(fd, bytes.data() + at, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n <= 0) return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// A zlib stream that inflates to ESC [ followed by '1' without end, about
// 160 times its size: one block of fixed codes, the literals, then matches of
// 258 bytes at distance 1. A door that inflated it would be reading the
// parameters of one endless key sequence, and never get a key.
std::string EndlessParameterStream(std::size_t size) {
  std::string out = "\x78\x01";  // zlib header: deflate, no dictionary
  std::uint32_t bits = 0;
  int used = 0;
  auto put = [&](std::uint32_t value, int count) {  // value's bits, lowest first
    bits |= value << used;
    used += count;
    while (used >= 8) {
      out += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      used -= 8;
    }
  };
  auto putCode = [&](std::uint32_t code, int length) {  // a code, highest bit first
    for (int bit = length - 1; bit >= 0; --bit) put((code >> bit) & 1, 1);
  };
  put(0, 1);  // not the last block
  put(1, 2);  // fixed codes
  for (char literal : "\x1B[1"s) putCode(0x30 + static_cast<std::uint8_t>(literal), 8);
  while (out.size() < size) {
    putCode(0xC5, 8);  // length 258
    putCode(0, 5);     // distance 1
  }
  return out;
}

class LineBoundsE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_bbs::SampleBbsOptions options;
    options.directory = dir.path();
    options.baudRate = 38400;  // a remote caller
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, bbs).ok());
    fs::create_symlink(ZonepickBinary(), bbs.doorDir / "zonepick");
    fs::create_symlink(BuildDir() + "/examples/showfile", bbs.doorDir / "showfile");
    exitInfoPath = (bbs.nodeDir / "EXITINFO.BBS").string();
    exitInfoBefore = ReadFile(exitInfoPath);
    ASSERT_EQ(exitInfoBefore.size(), portix::ExitInfo::kSize);
    logPath = (bbs.systemDir / "RA.LOG").string();
    WriteFile(dir / "show.txt", "press a key");
  }

  // zonepick's group list, or showfile waiting for a key after "press a key".
  DoorCommand Command(const std::string& program, const std::string& port) const {
    DoorCommand command;
    command.program = (bbs.doorDir / program).string();
    if (program == "showfile") command.args = {dir / "show.txt"};
    command.directory = bbs.nodeDir.string();
    command.env["RA"] = bbs.systemDir.string();
    command.env["PORTIX_LOCAL"] = "none";
    command.env["PORTIX_PORT"] = port;
    return command;
  }

  // Empties EXITINFO.BBS, so that the door's writing it back shows.
  void ClearExitInfo() { WriteFile(exitInfoPath, ""); }
  void ExpectEndedAsADoorEnds(const DoorResult& result, bool carrierLost) {
    EXPECT_EQ(result.exitCode, 0) << "signal " << result.signal << "\n" << result.err;
    const std::string after = ReadFile(exitInfoPath);
    ASSERT_EQ(after.size(), portix::ExitInfo::kSize);
    EXPECT_EQ(after.substr(0, 1200), exitInfoBefore.substr(0, 1200));
    if (carrierLost) {
      EXPECT_NE(ReadFile(logPath).find("Carrier lost.\r\n"), std::string::npos) << ReadFile(logPath);
    }
  }

  TempDir dir;
  sample_bbs::SampleBbs bbs;
  std::string exitInfoPath;
  std::string exitInfoBefore;
  std::string logPath;
};

TEST_F(LineBoundsE2eTest, KeysSentFasterThanThePickerTakesThemWaitInTheLine) {
  // Keys the picker takes and ignores, as fast as the line takes them: the
  // door reads them only as it takes them, so the line pushes back and the
  // caller's side waits.
  for (const std::string port : {"fd:0", "telnet:0"}) {
    SCOPED_TRACE(port);
    SocketCaller caller;
    DoorCommand command = Command("zonepick", port);
    caller.Attach(command);
    DoorProcess door(command);
    caller.CloseDoorEnd();
    std::string received;
    const auto listDeadline = std::chrono::steady_clock::now() + 30s;
    while (!ListDrawn(received) && std::chrono::steady_clock::now() < listDeadline) {
      ASSERT_TRUE(ReadFor(caller.fd(), 20, received));
    }
    ASSERT_TRUE(ListDrawn(received)) << testing::PrintToString(received);
    const long before = PeakMemoryKb(door.pid());
    ASSERT_GT(before, 0);

    const std::string keys(1 << 16, 'z');
    std::size_t sent = 0;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (sent < kFlood && std::chrono::steady_clock::now() < deadline) {
      ASSERT_TRUE(SendWhatFits(caller.fd(), keys, sent, kFlood));
      ReadFor(caller.fd(), 1, received);  // a blocked sender is the point, not a busy loop
    }
    const long after = PeakMemoryKb(door.pid());
    EXPECT_LT(after - before, kBoundedGrowthKb) << sent << " bytes sent";

    ClearExitInfo();
    caller.HangUp();
    ExpectEndedAsADoorEnds(door.Wait(30s), true);
  }
}

TEST_F(LineBoundsE2eTest, CompressionTheDoorNeverAgreedToIsRefusedAndItsBytesArePlainKeys) {
  SocketCaller caller;
  DoorCommand command = Command("showfile", "telnet:0");
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  std::string received = ReadUntil(caller.fd(), "press a key");
  ASSERT_NE(received.find("press a key"), std::string::npos);
  // The caller offers to compress what he sends and asks the door to
  // compress what it sends (both versions): the door refuses each.
  ASSERT_TRUE(Send(caller.fd(), "\xFF\xFB\x56\xFF\xFD\x56\xFF\xFB\x55\xFF\xFD\x55"s));
  received = ReadUntil(caller.fd(), "\xFF\xFC\x55");
  EXPECT_NE(received.find("\xFF\xFE\x56\xFF\xFC\x56\xFF\xFE\x55\xFF\xFC\x55"s), std::string::npos)
      << testing::PrintToString(received);
  const long before = PeakMemoryKb(door.pid());
  ASSERT_GT(before, 0);

  // Then he starts his compressed stream all the same: a megabyte that would
  // inflate to 160 MB of one endless key sequence. Its bytes are read as they
  // came, and the first of them ("x" of the stream's header) is the key the
  // door waits for.
  ClearExitInfo();
  const std::string stream = "\xFF\xFA\x56\xFF\xF0"s + EndlessParameterStream(1 << 20);
  std::size_t sent = 0;
  const DoorResult result = door.Wait(
      [&] {
        SendWhatFits(caller.fd(), stream, sent, stream.size());
      },
      30s);
  EXPECT_LT(result.maxRssKb - before, kBoundedGrowthKb);
  ExpectEndedAsADoorEnds(result, false);
}

TEST_F(LineBoundsE2eTest, CallerWhoSendsRequestsButNeverReadsTheAnswersIsTakenForGone) {
  // Requests the door refuses, each asking for an answer, from a caller who
  // takes nothing: once the answers have not moved for the stall limit, the
  // door takes him for gone while it waits for a key.
  SocketCaller caller;
  DoorCommand command = Command("showfile", "telnet:0");
  command.env["PORTIX_STALL_SECONDS"] = "1";
  caller.Attach(command);
  DoorProcess door(command);
  caller.CloseDoorEnd();
  ASSERT_NE(ReadUntil(caller.fd(), "press a key").find("press a key"), std::string::npos);
  const long before = PeakMemoryKb(door.pid());
  ASSERT_GT(before, 0);

  ClearExitInfo();
  std::string requests;
  for (int option = 100; option < 200; ++option) requests += "\xFF\xFB"s + static_cast<char>(option) + "\xFF\xFD"s + static_cast<char>(option);
  std::size_t sent = 0;
  const auto start = std::chrono::steady_clock::now();
  const DoorResult result = door.Wait(
      [&] {
        SendWhatFits(caller.fd(), requests, sent, kFlood);
      },
      60s);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_LT(result.maxRssKb - before, kBoundedGrowthKb) << sent << " bytes sent";
  ExpectEndedAsADoorEnds(result, true);
}

}  // namespace
}  // namespace e2e
