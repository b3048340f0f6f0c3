// The caller on an inherited socket speaking telnet. libtelnet keeps the
// protocol state: it doubles IAC in what we send, takes commands and option
// negotiation out of what we receive and answers the caller's requests from
// the option table below. Line ends from the client (CR NUL, CR LF) arrive as
// the one CR a DOS door expects from a modem caller.
//
// Until the client has agreed to take binary from us, the output follows the
// network virtual terminal's rule that a CR goes with a LF or a NUL: a CR not
// followed by LF is sent as CR NUL. A subnegotiation whose data runs past
// kMaxSubnegotiation bytes is cut there before libtelnet sees it: the door
// uses no subnegotiation's content, and libtelnet, whose buffer is limited,
// would give it up and read the rest as the caller's keys.

#include <fcntl.h>
#include <libtelnet.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <string>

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

// The longest subnegotiation data passed on; the longest a client sends in
// earnest (a terminal type, a window size, an environment) is far shorter.
constexpr std::size_t kMaxSubnegotiation = 1024;

// Follows the received bytes far enough to know where a subnegotiation's data
// lies (IAC SB ... IAC SE) and cuts what passes kMaxSubnegotiation: those
// bytes are held back, and the IAC SE (or another IAC command) that ends the
// subnegotiation is passed on in their place.
class SubnegotiationCutter {
 public:
  enum class Pass {
    kByte,        // pass the byte
    kNothing,     // hold it back
    kIacAndByte,  // pass IAC (held back before) and the byte
  };

  Pass Next(std::uint8_t ch) {
    switch (state_) {
      case State::kData:
        if (ch == TELNET_IAC) state_ = State::kIac;
        return Pass::kByte;
      case State::kIac:
        AfterIac(ch);
        return Pass::kByte;
      case State::kOption:
        state_ = State::kData;
        return Pass::kByte;
      case State::kSub:
        if (ch == TELNET_IAC) {
          state_ = State::kSubIac;
          return Cut() ? Pass::kNothing : Pass::kByte;
        }
        ++length_;
        return Cut() ? Pass::kNothing : Pass::kByte;
      case State::kSubIac: {
        const bool cut = Cut();
        if (ch == TELNET_IAC) {  // a doubled IAC: one 255 of the data
          state_ = State::kSub;
          ++length_;
          return cut ? Pass::kNothing : Pass::kByte;
        }
        // IAC SE ends the subnegotiation; another command ends it too.
        AfterIac(ch);
        return cut ? Pass::kIacAndByte : Pass::kByte;
      }
    }
    return Pass::kByte;
  }

 private:
  enum class State { kData, kIac, kOption, kSub, kSubIac };

  bool Cut() const { return length_ > kMaxSubnegotiation; }
  void AfterIac(std::uint8_t command) {
    if (command == TELNET_SB) {
      state_ = State::kSub;
      length_ = 0;
    } else if (command >= TELNET_WILL && command <= TELNET_DONT) {
      state_ = State::kOption;
    } else {
      state_ = State::kData;
    }
  }

  State state_ = State::kData;
  std::size_t length_ = 0;  // data bytes of the subnegotiation so far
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
    if (binaryOut_ && !crHeld_) {
      Send(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      return;
    }
    // A CR at the end of the bytes waits for the next byte (a LF in the next
    // piece still makes CR LF), or for the write (FinishEncoding).
    std::string out;
    out.reserve(bytes.size() + 1);
    for (std::uint8_t ch : bytes) {
      if (crHeld_) {
        crHeld_ = false;
        out += '\r';
        if (ch != '\n' && !binaryOut_) out += '\0';
      }
      if (ch == '\r' && !binaryOut_) {
        crHeld_ = true;
        continue;
      }
      out += static_cast<char>(ch);
    }
    Send(out.data(), out.size());
  }
  void FinishEncoding() override {
    if (!crHeld_) return;
    crHeld_ = false;
    Send(binaryOut_ ? "\r" : "\r\0", binaryOut_ ? 1 : 2);
  }
  void PurgeSystem() override { crHeld_ = false; }
  void Decode(std::span<const std::uint8_t> bytes) override {
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const SubnegotiationCutter::Pass pass = cutter_.Next(bytes[i]);
      if (pass == SubnegotiationCutter::Pass::kByte) continue;
      Receive(bytes.subspan(start, i - start));
      start = i + 1;
      if (pass == SubnegotiationCutter::Pass::kIacAndByte) {
        const std::uint8_t command[2] = {TELNET_IAC, bytes[i]};
        Receive(command);
      }
    }
    Receive(bytes.subspan(start));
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
      case TELNET_EV_DO:
      case TELNET_EV_DONT:
        if (event->neg.telopt == TELNET_TELOPT_BINARY) port->binaryOut_ = event->type == TELNET_EV_DO;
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

  void Send(const char* bytes, std::size_t size) {
    if (size > 0) telnet_send(telnet_, bytes, size);
  }
  void Receive(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) telnet_recv(telnet_, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  telnet_t* telnet_ = nullptr;
  bool afterCr_ = false;
  bool binaryOut_ = false;               // the client takes binary from us
  bool crHeld_ = false;                  // a CR that waits for the byte after it
  SubnegotiationCutter cutter_;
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
