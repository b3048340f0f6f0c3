// The caller on an inherited socket speaking telnet (platform/telnet_protocol.h):
// IAC doubled and a bare CR sent as CR NUL in what we send until the client
// takes binary; commands, negotiation and subnegotiations taken out of what
// we receive, the client's requests answered, and his line ends (CR NUL, CR
// LF) read as the one CR a DOS door expects from a modem caller.

#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/port_backends.h"
#include "platform/telnet_protocol.h"

namespace platform {

namespace {

// The door's bytes are encoded in pieces of this size, so that the encoding
// buffer stays small however long a text is.
constexpr std::size_t kEncodePiece = 4096;

class TelnetPort : public Port {
 public:
  explicit TelnetPort(int fd) : Port(fd, fd) {
    protocol_.Start(scratch_);
    AppendTransmit(scratch_);
    scratch_.clear();
    Push();
  }

 protected:
  void Encode(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      const std::span<const std::uint8_t> piece = bytes.first(std::min(bytes.size(), kEncodePiece));
      bytes = bytes.subspan(piece.size());
      scratch_.clear();
      protocol_.Encode(piece, scratch_);
      AppendTransmit(scratch_);
    }
  }
  void FinishEncoding() override {
    scratch_.clear();
    protocol_.FinishEncoding(scratch_);
    AppendTransmit(scratch_);
  }
  void PurgeSystem() override { protocol_.DropHeldCr(); }
  void Decode(std::span<const std::uint8_t> bytes) override {
    scratch_.clear();
    answers_.clear();
    protocol_.Receive(bytes, scratch_, answers_);
    AppendReceive(scratch_);
    for (std::size_t at = 0; at + kTelnetAnswerSize <= answers_.size(); at += kTelnetAnswerSize) {
      QueueAnswer(std::span<const std::uint8_t>(answers_).subspan(at, kTelnetAnswerSize));
    }
  }
  void LowerDtr() override { shutdown(OutputFd(), SHUT_RDWR); }
  // A break on purge asks a modem to drop its buffer; a telnet client has no
  // such buffer, so none is sent.

 private:
  TelnetProtocol protocol_;
  std::vector<std::uint8_t> scratch_;  // a piece encoded or decoded
  std::vector<std::uint8_t> answers_;  // the answers a piece received calls for
};

}  // namespace

std::unique_ptr<Port> OpenTelnetPort(int fd, std::string* error) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    *error = "descriptor " + std::to_string(fd) + " is not open";
    return nullptr;
  }
  if (!S_ISSOCK(st.st_mode)) {
    *error = "descriptor " + std::to_string(fd) + " is not a socket";
    return nullptr;
  }
  return std::unique_ptr<Port>(new TelnetPort(fd));
}

}  // namespace platform
