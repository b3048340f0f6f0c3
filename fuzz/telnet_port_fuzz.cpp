// The telnet line: arbitrary bytes sent to the caller must reach him with
// every IAC doubled, a bare CR as CR NUL and nothing else changed; arbitrary bytes from him, in
// pieces of arbitrary lengths, go through the protocol decoder. Where his
// bytes hold no IAC they are plain data, and the door must receive exactly
// them with CR NUL and CR LF read as CR, however they were cut. Whatever they
// hold, the door never receives more bytes than he sent (nothing is
// inflated), and all it sends him back are whole answers: IAC, a negotiation
// verb and an option.
//
// Input, from the end: the length of the door's output, then piece lengths;
// from the front: the door's output, then the caller's bytes.

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/port.h"

namespace {

constexpr std::uint8_t kIac = 255;

std::string CallerReceives(int fd) {
  std::string got;
  char buffer[65536];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The network form of the door's text before binary mode is agreed: IAC
// doubled, and a CR not followed by LF (also one that ends the text) sent as
// CR NUL.
std::string AsNetworkText(const std::string& text) {
  std::string sent;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r') {
      sent += ch;
      if (i + 1 == text.size() || text[i + 1] != '\n') sent += '\0';
      continue;
    }
    sent += ch;
    if (static_cast<std::uint8_t>(ch) == kIac) sent += ch;
  }
  return sent;
}

bool WholeAnswers(const std::string& sent) {
  if (sent.size() % 3 != 0) return false;
  for (std::size_t i = 0; i < sent.size(); i += 3) {
    const auto verb = static_cast<std::uint8_t>(sent[i + 1]);
    if (static_cast<std::uint8_t>(sent[i]) != kIac || verb < 251 || verb > 254) return false;
  }
  return true;
}

std::string WithLineEndsAsCr(const std::string& text) {
  std::string read;
  bool afterCr = false;
  for (char ch : text) {
    const bool dropped = afterCr && (ch == '\0' || ch == '\n');
    afterCr = ch == '\r';
    if (!dropped) read += ch;
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) portix::fuzz::Finding("no socket pair for the caller's line");
  const int doorFd = fds[0];
  const int callerFd = fds[1];
  std::string error;
  std::unique_ptr<platform::Port> port = platform::OpenPort("telnet:" + std::to_string(doorFd), 0, &error);
  if (!port) portix::fuzz::Finding("the telnet line did not open: " + error);
  CallerReceives(callerFd);  // the door's opening negotiation

  const std::string output = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, 1024));
  port->Send(Bytes(output));
  if (CallerReceives(callerFd) != AsNetworkText(output)) portix::fuzz::Finding("the caller got other bytes than sent");

  std::string sent;
  std::string received;
  std::string answers;
  while (input.remaining_bytes() > 0) {
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 600);
    const std::string piece = input.ConsumeBytesAsString(length);
    if (send(callerFd, piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size())) break;
    sent += piece;
    port->Status();
    while (std::optional<std::uint8_t> ch = port->Receive()) received += static_cast<char>(*ch);
    answers += CallerReceives(callerFd);  // the door's answers to negotiation
  }
  answers += CallerReceives(callerFd);
  if (received.size() > sent.size()) portix::fuzz::Finding("the door received more bytes than the caller sent");
  if (!WholeAnswers(answers)) portix::fuzz::Finding("the door sent the caller something other than whole answers");
  if (sent.find(static_cast<char>(kIac)) == std::string::npos && received != WithLineEndsAsCr(sent)) {
    portix::fuzz::Finding("plain data from the caller did not arrive as sent");
  }
  port->Close();
  port.reset();
  close(doorFd);
  close(callerFd);
  return 0;
}
