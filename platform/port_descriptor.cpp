// The caller on inherited descriptors: standard input and output, or one
// socket or terminal (fd:N), bytes passed unchanged, except that a NUL right
// after a CR is dropped: a network client sends a bare CR as CR NUL, and the
// NUL would otherwise be read as the first half of an extended key.

#include <fcntl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "platform/port_backends.h"

namespace platform {

namespace {

// A descriptor's modes as found, put back at Close.
struct SavedModes {
  int fd = -1;
  int flags = -1;
  bool hadTermios = false;
  termios modes{};

  void Save(int descriptor) {
    fd = descriptor;
    flags = fcntl(fd, F_GETFL);
    hadTermios = tcgetattr(fd, &modes) == 0;
  }
  void Restore() const {
    if (fd < 0) return;
    if (hadTermios) tcsetattr(fd, TCSADRAIN, &modes);
    if (flags >= 0) fcntl(fd, F_SETFL, flags);
  }
};

class DescriptorPort : public Port {
 public:
  DescriptorPort(int inFd, int outFd) : Port(inFd, outFd) {
    in_.Save(inFd);
    if (outFd != inFd) out_.Save(outFd);
    for (int fd : {inFd, outFd}) {
      // A terminal carries the caller's bytes unchanged both ways.
      termios raw{};
      if (tcgetattr(fd, &raw) == 0) {
        cfmakeraw(&raw);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &raw);
      }
      // Sockets are read and written with per-call flags; other descriptors
      // need O_NONBLOCK so that no write waits on a line that takes nothing.
      int flags = fcntl(fd, F_GETFL);
      if (!IsSocket() && flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
  }

 protected:
  void Decode(std::span<const std::uint8_t> bytes) override {
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool afterCr = afterCr_;
      afterCr_ = bytes[i] == '\r';
      if (afterCr && bytes[i] == '\0') {
        AppendReceive(bytes.subspan(start, i - start));
        start = i + 1;
      }
    }
    AppendReceive(bytes.subspan(start));
  }
  void LowerDtr() override {
    if (IsSocket()) shutdown(OutputFd(), SHUT_RDWR);
  }
  void PurgeSystem() override {
    if (isatty(OutputFd())) tcflush(OutputFd(), TCOFLUSH);
  }
  void RestoreLine() override {
    out_.Restore();
    in_.Restore();
  }

 private:
  SavedModes in_;
  SavedModes out_;
  bool afterCr_ = false;  // the last byte received was a CR
};

}  // namespace

std::unique_ptr<Port> OpenDescriptorPort(int inFd, int outFd, std::string* error) {
  for (int fd : {inFd, outFd}) {
    if (fcntl(fd, F_GETFL) < 0) {
      *error = "descriptor " + std::to_string(fd) + " is not open";
      return nullptr;
    }
  }
  return std::unique_ptr<Port>(new DescriptorPort(inFd, outFd));
}

}  // namespace platform
