#include "platform/port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Everything readable on fd now, waiting up to 2 s for the first byte.
std::string ReadSome(int fd) {
  std::string got;
  pollfd p{fd, POLLIN, 0};
  int timeout = 2000;
  while (poll(&p, 1, timeout) > 0 && (p.revents & POLLIN)) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
    timeout = 50;
  }
  return got;
}

void WriteAll(int fd, std::string_view text) { ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size())); }

// Takes in what the caller sent (one look at the line) and returns it.
std::string Received(Port& port) {
  std::string got;
  for (int tries = 0; tries < 100 && got.empty(); ++tries) {
    pollfd p{port.InputFd(), POLLIN, 0};
    poll(&p, 1, 20);
    port.Status();
    while (auto ch = port.Receive()) got += static_cast<char>(*ch);
  }
  return got;
}

class SocketPairTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0); }
  void TearDown() override {
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  std::unique_ptr<Port> Open(const std::string& kind) {
    std::string error;
    auto port = OpenPort(kind + ":" + std::to_string(fds_[0]), 0, &error);
    EXPECT_TRUE(port) << error;
    return port;
  }
  void HangUp() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  int door() const { return fds_[0]; }
  int caller() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(SocketPairTest, RawDescriptorCarriesBytesBothWaysUnchanged) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  const std::string everyByte = [] {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    return all;
  }();
  port->Send(Bytes(everyByte));
  EXPECT_EQ(ReadSome(caller()), everyByte);

  WriteAll(caller(), "\r\n\xFF\0x"s);
  EXPECT_EQ(Received(*port), "\r\n\xFF\0x"s);
  PortStatusBits bits = port->Status();
  EXPECT_TRUE(bits.carrier);
  EXPECT_FALSE(bits.dataReady);
  EXPECT_TRUE(bits.transmitEmpty);
}

TEST_F(SocketPairTest, BytesTakenInButNotReadPassToTheNextPortAheadOfItsOwn) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  WriteAll(caller(), "ab");
  pollfd p{door(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  port->Look();
  EXPECT_EQ(port->Receive(), 'a');
  const std::vector<std::uint8_t> unread = port->TakeReceived();
  EXPECT_FALSE(port->DataReady());
  port->Close();
  port.reset();

  WriteAll(caller(), "c");
  auto next = Open("fd");
  ASSERT_TRUE(next);
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  next->Look();  // "c" is taken in first
  next->PutBackReceived(unread);
  std::string got;
  while (auto ch = next->Receive()) got += static_cast<char>(*ch);
  EXPECT_EQ(got, "bc");
}

TEST_F(SocketPairTest, HangUpIsSeenByStatusAndLaterOutputIsDropped) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  WriteAll(caller(), "bye");
  HangUp();
  // Bytes that arrived before the hang-up can still be read.
  EXPECT_EQ(Received(*port), "bye");
  EXPECT_FALSE(port->Status().carrier);
  EXPECT_FALSE(port->Carrier());
  // A megabyte to a dead line returns without waiting for anything.
  const std::string big(1 << 20, 'x');
  port->Send(Bytes(big));
  port->WaitDrained();
  EXPECT_TRUE(port->Status().transmitEmpty);
}

TEST_F(SocketPairTest, FailedWriteLosesCarrierWithoutALookAtTheLine) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  HangUp();
  EXPECT_TRUE(port->Carrier());  // not yet looked at
  port->Send(Bytes("hello"));
  EXPECT_FALSE(port->Carrier());
}

// A line with modem signals, as a serial device has them: carrier is its DCD
// line, which drops without any event on the descriptor.
class ModemLine : public Port {
 public:
  explicit ModemLine(int fd) : Port(fd, fd) {}
  bool dcd = true;

 protected:
  std::optional<bool> ModemCarrier() override { return dcd; }
};

TEST_F(SocketPairTest, SendingToAStuckModemLineEndsWhenDcdDrops) {
  ModemLine line(door());
  // The caller reads nothing, so the socket fills up and the transmit buffer
  // overflows; meanwhile the modem has dropped carrier.
  line.dcd = false;
  const std::string big(4 << 20, 'x');
  line.Send(Bytes(big));
  EXPECT_FALSE(line.Carrier());
  line.WaitDrained();
  EXPECT_TRUE(line.Status().transmitEmpty);
}

TEST_F(SocketPairTest, WaitDrainedWaitsForTheCallerToTakeTheBytesOrHangUp) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  const std::string text(4000, 'a');
  port->Send(Bytes(text));
  // Written to the socket, but the caller has not read it yet.
  EXPECT_FALSE(port->Status().transmitEmpty);
  std::string got;
  while (got.size() < text.size()) got += ReadSome(caller());
  port->WaitDrained();
  EXPECT_TRUE(port->Status().transmitEmpty);

  port->Send(Bytes(text));
  HangUp();
  port->WaitDrained();  // returns: carrier is gone
  EXPECT_FALSE(port->Carrier());
}

// A caller who stays connected but stops reading: the waits for the line end
// after the stall limit with carrier lost, and the wait service runs meanwhile
// (but not inside itself).
int serviceCalls = 0;
Port* servicedPort = nullptr;

TEST_F(SocketPairTest, WaitsForACallerWhoStopsReadingEndAfterTheStallLimit) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  port->SetStallLimitMs(1500);
  serviceCalls = 0;
  servicedPort = port.get();
  port->SetWaitService([] {
    ++serviceCalls;
    servicedPort->Send(Bytes(std::string(1 << 20, 's')));  // waits again, without the service
  });
  const auto start = std::chrono::steady_clock::now();
  port->Send(Bytes(std::string(4 << 20, 'x')));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_FALSE(port->Carrier());
  EXPECT_EQ(serviceCalls, 1);
  port->WaitDrained();  // nothing left to wait for
}

TEST_F(SocketPairTest, WaitDrainedGivesUpOnBytesTheCallerNeverTakes) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  port->SetStallLimitMs(300);
  port->Send(Bytes(std::string(4000, 'a')));  // all of it in the socket, none of it read
  const auto start = std::chrono::steady_clock::now();
  port->WaitDrained();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_FALSE(port->Carrier());
}

TEST_F(SocketPairTest, ASlowCallerWhoKeepsReadingIsNotGivenUp) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  port->SetStallLimitMs(2000);
  const std::size_t total = 600 * 1024;
  std::size_t read = 0;
  std::thread reader([&] {
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (read < total && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const ssize_t n = recv(caller(), buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) read += static_cast<std::size_t>(n);
    }
  });
  port->Send(Bytes(std::string(total, 'y')));
  port->WaitDrained();
  reader.join();
  EXPECT_TRUE(port->Carrier());
  EXPECT_EQ(read, total);
}

TEST_F(SocketPairTest, DroppingDtrHangsUpTheSocket) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  port->SetDtr(false);
  EXPECT_FALSE(port->Status().carrier);
  char byte;
  EXPECT_EQ(read(caller(), &byte, 1), 0);  // the caller sees the line close
}

TEST_F(SocketPairTest, PurgeThrowsAwayWhatIsStillQueued) {
  auto port = Open("fd");
  ASSERT_TRUE(port);
  port->Queue(Bytes("never sent"));
  port->Purge();
  port->Send(Bytes("sent"));
  EXPECT_EQ(ReadSome(caller()), "sent");
}

TEST_F(SocketPairTest, TelnetNegotiatesAtOpenAndDoublesIacInOutput) {
  auto port = Open("telnet");
  ASSERT_TRUE(port);
  // IAC WILL ECHO, IAC WILL SGA, IAC WILL BINARY, IAC DO BINARY.
  EXPECT_EQ(ReadSome(caller()), "\xFF\xFB\x01\xFF\xFB\x03\xFF\xFB\0\xFF\xFD\0"s);
  port->Send(Bytes("a\xFF" "b\r\n"));
  EXPECT_EQ(ReadSome(caller()), "a\xFF\xFF" "b\r\n");
}

TEST_F(SocketPairTest, TelnetInputLosesCommandsAndReadsLineEndsAsCr) {
  auto port = Open("telnet");
  ASSERT_TRUE(port);
  ReadSome(caller());
  struct Case {
    std::string sent, received;
  } cases[] = {
      {"abc", "abc"},
      {"x\r\0y"s, "x\ry"},
      {"x\r\ny", "x\ry"},
      {"\xFF\xFF", "\xFF"},                           // a doubled IAC is one 255
      {"a\xFF\xF4" "b\xFF\xFD\x18" "c", "abc"},        // IAC IP, IAC DO TTYPE
      {"\xFF\xFA\x18\0xterm\xFF\xF0" "d"s, "d"},    // a subnegotiation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sent));
    WriteAll(caller(), c.sent);
    EXPECT_EQ(Received(*port), c.received);
  }
  // A CR at the end of one read and NUL at the start of the next.
  WriteAll(caller(), "e\r");
  EXPECT_EQ(Received(*port), "e\r");
  WriteAll(caller(), "\0f"s);
  EXPECT_EQ(Received(*port), "f");
}

TEST_F(SocketPairTest, TelnetSendsABareCrAsCrNulWhileBinaryIsNotAgreed) {
  auto port = Open("telnet");
  ASSERT_TRUE(port);
  ReadSome(caller());
  // The client has not agreed to binary yet: a CR must be followed by LF or NUL.
  port->Send(Bytes("a\rb\r\nc\r"));
  EXPECT_EQ(ReadSome(caller()), "a\r\0b\r\nc\r\0"s);
  // A CR LF queued in two parts is still CR LF.
  port->Queue(Bytes("d\r"));
  port->Queue(Bytes("\ne"));
  port->Push();
  EXPECT_EQ(ReadSome(caller()), "d\r\ne");

  WriteAll(caller(), "\xFF\xFD\0"s);  // DO BINARY
  port->Status();
  port->Send(Bytes("f\rg"));
  EXPECT_EQ(ReadSome(caller()), "f\rg");

  WriteAll(caller(), "\xFF\xFE\0"s);  // DONT BINARY
  port->Status();
  EXPECT_EQ(ReadSome(caller()), "\xFF\xFC\0"s);  // WONT BINARY
  port->Send(Bytes("h\r"));
  EXPECT_EQ(ReadSome(caller()), "h\r\0"s);
}

TEST_F(SocketPairTest, TelnetDropsAnOverlongSubnegotiationWhole) {
  auto port = Open("telnet");
  ASSERT_TRUE(port);
  ReadSome(caller());
  const std::string overlong = "\xFF\xFA\x18"s + std::string(40000, 'x') + "\xFF\xF0" "k";
  std::size_t sent = 0;
  std::string got;
  // The socket takes only so much at a time: the door reads while it comes.
  while (sent < overlong.size()) {
    const ssize_t n = send(caller(), overlong.data() + sent, overlong.size() - sent, MSG_DONTWAIT);
    if (n > 0) sent += static_cast<std::size_t>(n);
    port->Status();
    while (auto ch = port->Receive()) got += static_cast<char>(*ch);
  }
  if (got.empty()) got = Received(*port);
  EXPECT_TRUE(got == "k") << got.size() << " bytes received, ending " << testing::PrintToString(got.substr(got.size() - std::min<std::size_t>(got.size(), 8)));
  // What follows is read as usual, a short subnegotiation too.
  WriteAll(caller(), "\xFF\xFA\x18\0xterm\xFF\xF0" "ok"s);
  EXPECT_EQ(Received(*port), "ok");
}

TEST_F(SocketPairTest, TelnetAnswersTheCallersOptionRequests) {
  auto port = Open("telnet");
  ASSERT_TRUE(port);
  ReadSome(caller());
  // The caller agrees to binary and asks for a terminal type we do not offer.
  WriteAll(caller(), "\xFF\xFD\0\xFF\xFB\0\xFF\xFD\x18"s);
  port->Status();
  EXPECT_EQ(ReadSome(caller()), "\xFF\xFC\x18");  // WONT TTYPE
}

TEST_F(SocketPairTest, ACallerWhoSendsFasterThanTheDoorTakesWaitsInTheLine) {
  // A megabyte of keys against looks that take what waits each time: a look
  // takes in at most the receive buffer's room, the rest waits in the line
  // (the caller's sends fail for want of room), and every byte arrives, in
  // order, as the door takes them.
  for (const std::string kind : {"fd", "telnet"}) {
    SCOPED_TRACE(kind);
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    std::string error;
    auto port = OpenPort(kind + ":" + std::to_string(fds[0]), 0, &error);
    ASSERT_TRUE(port) << error;
    ReadSome(fds[1]);
    std::string keys;
    for (std::size_t i = 0; keys.size() < (1 << 20); ++i) keys += static_cast<char>('a' + i % 26);
    std::size_t sent = 0;
    bool callerWaited = false;
    std::string got;
    while (got.size() < keys.size()) {
      while (sent < keys.size()) {
        const ssize_t n = send(fds[1], keys.data() + sent, keys.size() - sent, MSG_DONTWAIT);
        if (n <= 0) {
          callerWaited = true;
          break;
        }
        sent += static_cast<std::size_t>(n);
      }
      for (int look = 0; look < 3; ++look) port->Status();
      std::size_t taken = 0;
      while (auto ch = port->Receive()) {
        got += static_cast<char>(*ch);
        ++taken;
      }
      ASSERT_LE(taken, kReceiveBufferSize);
      ASSERT_GT(taken, 0u);
    }
    EXPECT_TRUE(callerWaited);
    EXPECT_TRUE(got == keys);
    close(fds[0]);
    close(fds[1]);
  }
}

TEST(PortTest, ACallerWhoClosesWithBytesTheDoorHasNoRoomForIsGone) {
  // Over TCP a caller's close is an end of his stream (not a hang-up of the
  // socket): behind keys the door has no room for, it is still seen.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int caller = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int door = accept(listener, nullptr, nullptr);
  ASSERT_GE(door, 0);
  std::string error;
  auto port = OpenPort("fd:" + std::to_string(door), 0, &error);
  ASSERT_TRUE(port) << error;
  WriteAll(caller, std::string(64 << 10, 'k'));
  close(caller);
  pollfd p{door, POLLRDHUP, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  EXPECT_FALSE(port->Status().carrier);
  EXPECT_TRUE(port->DataReady());
  close(door);
  close(listener);
}

TEST_F(SocketPairTest, TelnetAnswersToACallerWhoReadsNothingAreBounded) {
  // Requests the door refuses, a megabyte of them, from a caller who reads
  // nothing: the answers that find no room are dropped, and those that went
  // are whole.
  auto port = Open("telnet");
  ASSERT_TRUE(port);
  ReadSome(caller());
  const int small = 4096;
  ASSERT_EQ(setsockopt(door(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
  std::string requests;
  while (requests.size() < (1 << 20)) requests += "\xFF\xFD\x18";
  std::size_t sent = 0;
  while (sent < requests.size()) {
    const ssize_t n = send(caller(), requests.data() + sent, requests.size() - sent, MSG_DONTWAIT);
    if (n > 0) sent += static_cast<std::size_t>(n);
    port->Status();
  }
  port->Status();
  EXPECT_TRUE(port->Carrier());
  std::string answers;
  for (std::string more = ReadSome(caller()); !more.empty(); more = ReadSome(caller())) {
    answers += more;
    port->Status();
  }
  EXPECT_LT(answers.size(), 64u << 10);
  EXPECT_GT(answers.size(), 0u);
  std::string whole;
  while (whole.size() < answers.size()) whole += "\xFF\xFC\x18";
  EXPECT_TRUE(answers == whole);
}

TEST_F(SocketPairTest, OutputThatDoesNotMoveForTheStallLimitLosesCarrierAtALook) {
  // No wait for the line: the door only looks at it now and then, as while it
  // waits for a key. A caller who takes nothing is gone after the stall
  // limit; one who takes his output as it comes, for longer than the limit,
  // is not.
  for (const bool reads : {false, true}) {
    SCOPED_TRACE(reads ? "the caller reads" : "the caller reads nothing");
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    std::string error;
    auto port = OpenPort("fd:" + std::to_string(fds[0]), 0, &error);
    ASSERT_TRUE(port) << error;
    // A small socket, so that a caller who takes nothing leaves output waiting.
    const int small = 4096;
    ASSERT_EQ(setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    port->SetStallLimitMs(300);
    port->Queue(Bytes(std::string(12000, 'o')));
    const auto start = std::chrono::steady_clock::now();
    while (port->Status().carrier && std::chrono::steady_clock::now() - start < 1500ms) {
      std::this_thread::sleep_for(10ms);
      if (!reads) continue;
      char buffer[2048];
      [[maybe_unused]] const ssize_t n = recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT);
      port->Queue(Bytes(std::string(256, 'p')));
    }
    EXPECT_EQ(port->Carrier(), reads);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    close(fds[0]);
    close(fds[1]);
  }
}

TEST(PortTest, ACallerWhoTakesTheOutputSlowlyDoesNotGrowWhatThePortHolds) {
  // A terminal takes part of each write while its caller reads: the bytes
  // already written must not pile up in front of those still to go.
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string error;
  auto port = OpenPort("fd:" + std::to_string(slave), 0, &error);
  ASSERT_TRUE(port) << error;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    char buffer[1000];
    while (!done) {
      pollfd readable{master, POLLIN, 0};
      if (poll(&readable, 1, 10) > 0) [[maybe_unused]] const ssize_t n = read(master, buffer, sizeof buffer);
    }
  });
  const std::string piece(4096, 'z');
  std::size_t mostHeld = 0;
  for (int sent = 0; sent < 256; ++sent) {
    port->Send(Bytes(piece));
    mostHeld = std::max(mostHeld, port->TransmitHeld());
  }
  done = true;
  reader.join();
  EXPECT_TRUE(port->Carrier());
  EXPECT_LE(mostHeld, 4 * kTransmitBufferSize);
  port->Close();
  close(master);
  close(slave);
}

TEST(PortTest, TerminalIsRawDuringTheSessionAndRestoredAtClose) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  tcgetattr(slave, &before);
  ASSERT_TRUE(before.c_lflag & ICANON);
  std::string error;
  auto port = OpenPort("fd:" + std::to_string(slave), 0, &error);
  ASSERT_TRUE(port) << error;
  termios during{};
  tcgetattr(slave, &during);
  EXPECT_FALSE(during.c_lflag & (ICANON | ECHO));
  EXPECT_FALSE(during.c_oflag & OPOST);  // a line feed is not made CR LF

  port->Send(Bytes("one\ntwo"));
  EXPECT_EQ(ReadSome(master), "one\ntwo");
  WriteAll(master, "k");
  EXPECT_EQ(Received(*port), "k");

  port->Close();
  termios after{};
  tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_FALSE(fcntl(slave, F_GETFL) & O_NONBLOCK);
  close(master);
  close(slave);
}

TEST(PortTest, DevicePathOpensASerialLineAndSeesItsHangUp) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  std::string error;
  auto port = OpenPort(name, 0, &error);
  ASSERT_TRUE(port) << error;
  port->Send(Bytes("ATZ\r"));
  EXPECT_EQ(ReadSome(master), "ATZ\r");
  EXPECT_TRUE(port->Status().carrier);
  close(slave);
  close(master);
  EXPECT_FALSE(port->Status().carrier);
}

TEST(PortTest, SettingsThatNameNoLineAreRefused) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const std::string cases[] = {
      "fd:", "fd:x1", "telnet:-3", "fd:987", "/nonexistent/ttyS0", "/dev/null", "telnet:" + std::to_string(pipeFds[0]),
  };
  for (const std::string& setting : cases) {
    std::string error;
    EXPECT_FALSE(OpenPort(setting, 0, &error)) << setting;
    EXPECT_FALSE(error.empty()) << setting;
  }
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(PortTest, StandardStreamSettings) {
  EXPECT_TRUE(PortSettingUsesStandardStreams(""));
  EXPECT_TRUE(PortSettingUsesStandardStreams("stdio"));
  EXPECT_TRUE(PortSettingUsesStandardStreams("fd:0"));
  EXPECT_TRUE(PortSettingUsesStandardStreams("telnet:1"));
  EXPECT_FALSE(PortSettingUsesStandardStreams("fd:3"));
  EXPECT_FALSE(PortSettingUsesStandardStreams("serial"));
  EXPECT_FALSE(PortSettingUsesStandardStreams("/dev/ttyS1"));
}

// fd:N names the caller's line on its own: a socket or a terminal. A pipe
// or a plain file open at that number is refused rather than written to and
// read from as a line.
TEST(OpenPortTest, AnFdLineMustBeASocketOrATerminal) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int plain = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(plain, 0);
  for (const int fd : {ends[0], ends[1], plain}) {
    std::string error;
    EXPECT_FALSE(OpenPort("fd:" + std::to_string(fd), 0, &error));
    EXPECT_EQ(error, "descriptor " + std::to_string(fd) + " is not a socket or terminal");
  }
  close(ends[0]);
  close(ends[1]);
  close(plain);
}

}  // namespace
}  // namespace platform
