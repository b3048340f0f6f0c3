// The caller on a serial device through termios: carrier from the modem's DCD
// line, DTR and break through the modem-control requests. A device without
// modem signals (a pseudo-terminal standing in for a line) falls back to the
// hang-up rules of a plain descriptor.

#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "platform/port_backends.h"

namespace platform {

namespace {

class SerialPort : public Port {
 public:
  SerialPort(int fd, const termios& saved) : Port(fd, fd), fd_(fd), saved_(saved) {
    int lines = 0;
    hasModemLines_ = ioctl(fd_, TIOCMGET, &lines) == 0;
  }
  ~SerialPort() override { close(fd_); }
  bool HangUpWakesPoll() const override { return false; }

 protected:
  std::optional<bool> ModemCarrier() override {
    int lines = 0;
    if (!hasModemLines_ || ioctl(fd_, TIOCMGET, &lines) != 0) return std::nullopt;
    return (lines & TIOCM_CAR) != 0;
  }
  void LowerDtr() override {
    int dtr = TIOCM_DTR;
    ioctl(fd_, TIOCMBIC, &dtr);
  }
  void RaiseDtr() override {
    int dtr = TIOCM_DTR;
    ioctl(fd_, TIOCMBIS, &dtr);
  }
  void SendBreakSignal(bool on) override { ioctl(fd_, on ? TIOCSBRK : TIOCCBRK); }
  void PurgeSystem() override { tcflush(fd_, TCOFLUSH); }
  void RestoreLine() override {
    // The BBS keeps the line after the door: its modes come back, DTR stays.
    // Without carrier nobody may take what is still queued, and flow control
    // may hold it for good; restoring after the drain would then never return.
    // A modem's carrier says the caller is gone: what is queued goes. A line
    // without modem lines (a null-modem cable, an emulator's pseudo-terminal)
    // cannot tell: what the door wrote last (a goodbye before its hang-up)
    // stays for the other end to read, and the modes come back at once.
    const std::optional<bool> dcd = ModemCarrier();
    const bool gone = !Carrier() || (dcd && !*dcd);
    if (gone && hasModemLines_) tcflush(fd_, TCOFLUSH);
    tcsetattr(fd_, gone ? TCSANOW : TCSADRAIN, &saved_);
  }

 private:
  int fd_;
  termios saved_;
  bool hasModemLines_ = false;
};

}  // namespace

std::unique_ptr<Port> OpenSerialPort(const std::string& device, std::string* error) {
  // Non-blocking, so that opening does not wait for carrier; never the
  // door's controlling terminal.
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = device + ": " + std::strerror(errno);
    return nullptr;
  }
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) {
    *error = device + ": not a serial line";
    close(fd);
    return nullptr;
  }
  termios raw = saved;
  cfmakeraw(&raw);  // keeps the speed and flow control the BBS set
  raw.c_cflag |= CLOCAL | CREAD;  // carrier is read from DCD, not by a hang-up of the device
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
  return std::unique_ptr<Port>(new SerialPort(fd, saved));
}

}  // namespace platform
