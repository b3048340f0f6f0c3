// The caller on an inherited socket speaking telnet. libtelnet keeps the
// protocol state: it doubles IAC in what we send, takes commands and option
// negotiation out of what we receive and answers the caller's requests from
// the option table below. Line ends from the client (CR NUL, CR LF) arrive as
// the one CR a DOS door expects from a modem caller.

#include <fcntl.h>
#include <libtelnet.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include "platform/port_backends.h"

namespace platform {

namespace {

// The door echoes and draws everything itself and sends 8-bit code page 437:
// the client is asked to stop its local echo and line editing and to take and
// send binary.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

class TelnetPort : public Port {
 public:
  explicit TelnetPort(int fd) : Port(fd, fd) {
    telnet_ = telnet_init(kOptions, &TelnetPort::OnEvent, 0, this);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
    Push();
  }
  ~TelnetPort() override {
    if (telnet_ != nullptr) telnet_free(telnet_);
  }

 protected:
  void Encode(std::span<const std::uint8_t> bytes) override {
    telnet_send(telnet_, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Decode(std::span<const std::uint8_t> bytes) override {
    telnet_recv(telnet_, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void LowerDtr() override { shutdown(OutputFd(), SHUT_RDWR); }
  // A break on purge asks a modem to drop its buffer; a telnet client has no
  // such buffer, so none is sent.

 private:
  static void OnEvent(telnet_t*, telnet_event_t* event, void* userData) {
    auto* port = static_cast<TelnetPort*>(userData);
    const auto* data = reinterpret_cast<const std::uint8_t*>(event->data.buffer);
    switch (event->type) {
      case TELNET_EV_DATA:
        port->ReceiveData(std::span<const std::uint8_t>(data, event->data.size));
        break;
      case TELNET_EV_SEND:
        port->AppendTransmit(std::span<const std::uint8_t>(data, event->data.size));
        break;
      default:
        // Commands, negotiation results and protocol errors change nothing for
        // the door; libtelnet has already answered what needs an answer.
        break;
    }
  }

  void ReceiveData(std::span<const std::uint8_t> bytes) {
    std::uint8_t chunk[512];
    std::size_t used = 0;
    for (std::uint8_t ch : bytes) {
      const bool afterCr = afterCr_;
      afterCr_ = ch == '\r';
      if (afterCr && (ch == '\0' || ch == '\n')) continue;
      chunk[used++] = ch;
      if (used == sizeof chunk) {
        AppendReceive(std::span<const std::uint8_t>(chunk, used));
        used = 0;
      }
    }
    AppendReceive(std::span<const std::uint8_t>(chunk, used));
  }

  telnet_t* telnet_ = nullptr;
  bool afterCr_ = false;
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
