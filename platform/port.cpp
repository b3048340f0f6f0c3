#include "platform/port.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "platform/halt.h"
#include "platform/inherited_descriptor.h"
#include "platform/port_backends.h"
#include "platform/wait.h"

namespace platform {

namespace {

// How long WaitDrained sleeps between looks while only the system's queue is
// not yet empty (there is no event for that): at first briefly (a caller who
// keeps up has taken the last bytes within a fraction of a millisecond), then
// twice as long after each look at which the queue had not shrunk.
constexpr std::int64_t kDrainPollUs = 100;
constexpr std::int64_t kDrainPollMaxUs = 250'000;
// How often a wait for the line calls the wait service.
constexpr int kWaitServiceMs = 1000;
// How often a wait for room on a modem line looks at its DCD line.
constexpr int kCarrierLookMs = 250;
// The most one look reads from the line, however much of it the protocol
// takes out (a flood of negotiation): the program gets back to its own work.
constexpr std::size_t kMostReadPerLook = 16 * kReceiveBufferSize;

bool IsSocketFd(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

bool IsHangUpError(int error) {
  return error == EPIPE || error == EIO || error == ECONNRESET || error == ENOTCONN || error == EBADF ||
         error == ESHUTDOWN || error == ENXIO;
}

std::optional<int> ParseFd(std::string_view text) {
  int fd = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fd);
  if (ec != std::errc() || end != text.data() + text.size() || fd < 0) return std::nullopt;
  return fd;
}

}  // namespace

// One wait for the line: the stall watch and the wait service between its
// slices. A wait inside the service shares the stall watch of the wait around
// it, so nesting never stretches the time a stalled line is given.
class Port::LineWait {
 public:
  explicit LineWait(Port& port) : port_(port), nextServiceMs_(SystemMonotonicMs() + kWaitServiceMs) {
    if (port_.lineWaits_++ == 0) port_.lastProgressMs_ = SystemMonotonicMs();
  }
  ~LineWait() { --port_.lineWaits_; }
  LineWait(const LineWait&) = delete;
  LineWait& operator=(const LineWait&) = delete;

  // The next slice of the wait: at most wantedMs (negative: no limit of its
  // own), ending when the service or the stall limit is due.
  int SliceMs(int wantedMs) const {
    const std::int64_t now = SystemMonotonicMs();
    std::int64_t slice = wantedMs < 0 ? INT_MAX : wantedMs;
    if (ServiceWanted()) slice = std::min(slice, nextServiceMs_ - now);
    if (port_.stallLimitMs_ > 0) slice = std::min(slice, StallEndMs() - now);
    if (wantedMs < 0 && slice == INT_MAX) return -1;
    return static_cast<int>(std::clamp<std::int64_t>(slice, 0, INT_MAX));
  }

  // After a slice: a stalled line loses carrier, and the service runs when it
  // is due. False when the wait is over for good.
  bool Continue() {
    if (port_.stallLimitMs_ > 0 && SystemMonotonicMs() >= StallEndMs()) port_.LoseCarrier();
    if (!port_.carrier_) return false;
    if (ServiceWanted() && SystemMonotonicMs() >= nextServiceMs_) {
      port_.inWaitService_ = true;
      port_.waitService_();
      port_.inWaitService_ = false;
      nextServiceMs_ = SystemMonotonicMs() + kWaitServiceMs;
    }
    return port_.carrier_;
  }

 private:
  bool ServiceWanted() const { return port_.waitService_ != nullptr && !port_.inWaitService_; }
  // The clock counts whole milliseconds: one more makes sure the whole limit
  // has passed.
  std::int64_t StallEndMs() const { return port_.lastProgressMs_ + port_.stallLimitMs_ + 1; }

  Port& port_;
  std::int64_t nextServiceMs_;
};

Port::Port(int inFd, int outFd)
    : inFd_(inFd), outFd_(outFd), isSocket_(IsSocketFd(outFd)), isTerminal_(isatty(outFd) == 1) {}

Port::~Port() = default;

void Port::Queue(std::span<const std::uint8_t> bytes) {
  if (!carrier_ || bytes.empty()) return;
  Encode(bytes);
  if (Pending() <= kTransmitBufferSize) return;
  LineWait wait(*this);
  for (;;) {
    Push();
    if (!carrier_ || Pending() <= kTransmitBufferSize) return;
    if (!WaitWritable(wait.SliceMs(-1)) || !wait.Continue()) return;
  }
}

void Port::Encode(std::span<const std::uint8_t> bytes) { AppendTransmit(bytes); }
void Port::Decode(std::span<const std::uint8_t> bytes) { AppendReceive(bytes); }

void Port::AppendTransmit(std::span<const std::uint8_t> bytes) {
  transmit_.insert(transmit_.end(), bytes.begin(), bytes.end());
}

void Port::AppendReceive(std::span<const std::uint8_t> bytes) {
  receive_.insert(receive_.end(), bytes.begin(), bytes.end());
}

void Port::QueueAnswer(std::span<const std::uint8_t> answer) {
  if (!carrier_ || Pending() + answer.size() > kTransmitBufferSize + kAnswerRoom) return;
  AppendTransmit(answer);
}

void Port::LoseCarrier() {
  carrier_ = false;
  transmit_.clear();
  transmitHead_ = 0;
  offered_ = 0;
}

void Port::Push() {
  if (carrier_) FinishEncoding();
  while (carrier_ && transmitHead_ < transmit_.size()) {
    const std::uint8_t* data = transmit_.data() + transmitHead_;
    const std::size_t size = transmit_.size() - transmitHead_;
    ++writes_;
    ssize_t written = isSocket_ ? send(outFd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL) : write(outFd_, data, size);
    if (written > 0) {
      transmitHead_ += static_cast<std::size_t>(written);
      bytesWritten_ += static_cast<std::uint64_t>(written);
      if (lineWaits_ > 0) lastProgressMs_ = SystemMonotonicMs();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // Nothing written and no reason to wait: the line is gone.
    LoseCarrier();
  }
  if (transmitHead_ == transmit_.size()) {
    transmit_.clear();
    transmitHead_ = 0;
  } else if (transmitHead_ >= kSendGatherSize) {
    // A line that takes part of every write never empties the buffer: the
    // bytes it took go, or they would pile up for the whole display.
    transmit_.erase(transmit_.begin(), transmit_.begin() + static_cast<std::ptrdiff_t>(transmitHead_));
    transmitHead_ = 0;
  }
  offered_ = Pending();
}

void Port::PushGathered() {
  if (Pending() >= offered_ + kSendGatherSize) Push();
}

bool Port::WaitWritable(int timeoutMs) {
  pollfd fds[3] = {{outFd_, POLLOUT, 0}, {inFd_, 0, 0}, {WakeFd(), POLLIN, 0}};
  const nfds_t count = fds[2].fd >= 0 ? 3 : 2;
  // A modem line that drops DCD gives no event on the descriptor (it is read
  // with CLOCAL), and its output may be held back for good by flow control:
  // look at DCD between slices of the wait.
  const bool modemLine = ModemCarrier().has_value();
  int ready = 0;
  for (;;) {
    const int slice = modemLine && (timeoutMs < 0 || timeoutMs > kCarrierLookMs) ? kCarrierLookMs : timeoutMs;
    ++waits_;
    ready = poll(fds, count, slice);
    if (ready != 0 || !modemLine) break;
    if (std::optional<bool> dcd = ModemCarrier(); dcd && !*dcd) {
      LoseCarrier();
      return false;
    }
    if (timeoutMs >= 0 && (timeoutMs -= slice) <= 0) break;
  }
  if (ready < 0) return errno == EINTR && PendingSignal() == 0;
  if (count == 3 && (fds[2].revents & POLLIN)) return false;
  if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) || (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    LoseCarrier();
    return false;
  }
  return true;
}

bool Port::ReadAvailable() {
  if (receiveHead_ > 0) {
    receive_.erase(receive_.begin(), receive_.begin() + static_cast<std::ptrdiff_t>(receiveHead_));
    receiveHead_ = 0;
  }
  std::uint8_t chunk[kReceiveBufferSize];
  std::size_t taken = 0;
  while (Unread() < kReceiveBufferSize && taken < kMostReadPerLook) {
    // Decoding never makes more bytes than it is given: what is read fits.
    const std::size_t room = kReceiveBufferSize - Unread();
    ssize_t got = isSocket_ ? recv(inFd_, chunk, room, MSG_DONTWAIT) : read(inFd_, chunk, room);
    if (got > 0) {
      taken += static_cast<std::size_t>(got);
      Decode(std::span<const std::uint8_t>(chunk, static_cast<std::size_t>(got)));
      if (static_cast<std::size_t>(got) < room) return true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (got == 0 || IsHangUpError(errno)) LoseCarrier();
    return true;
  }
  return false;
}

std::optional<std::uint8_t> Port::Receive() {
  if (receiveHead_ >= receive_.size()) return std::nullopt;
  std::uint8_t ch = receive_[receiveHead_++];
  if (receiveHead_ == receive_.size()) {
    receive_.clear();
    receiveHead_ = 0;
  }
  return ch;
}

std::vector<std::uint8_t> Port::TakeReceived() {
  std::vector<std::uint8_t> bytes(receive_.begin() + static_cast<std::ptrdiff_t>(receiveHead_), receive_.end());
  receive_.clear();
  receiveHead_ = 0;
  return bytes;
}

void Port::PutBackReceived(std::span<const std::uint8_t> bytes) {
  receive_.erase(receive_.begin(), receive_.begin() + static_cast<std::ptrdiff_t>(receiveHead_));
  receiveHead_ = 0;
  receive_.insert(receive_.begin(), bytes.begin(), bytes.end());
}

std::optional<std::uint8_t> Port::ReceiveWait() {
  for (;;) {
    if (auto ch = Receive()) return ch;
    Status();
    if (auto ch = Receive()) return ch;
    if (!carrier_) return std::nullopt;
    pollfd fds[2] = {{inFd_, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    ++waits_;
    if (poll(fds, count, -1) < 0 && errno != EINTR) return std::nullopt;
    if (count == 2 && (fds[1].revents & POLLIN)) return std::nullopt;
  }
}

PortStatusBits Port::Status() {
  Push();
  Look();
  Push();  // answers the input asked for (telnet negotiation)
  const bool outputWaits = carrier_ && (Pending() > 0 || !SystemQueueEmpty());
  WatchWaitingOutput(outputWaits);
  PortStatusBits bits;
  bits.carrier = carrier_;
  bits.dataReady = DataReady();
  bits.transmitEmpty = !carrier_ || !outputWaits;
  return bits;
}

void Port::WatchWaitingOutput(bool outputWaits) {
  const bool waited = outputWaited_;
  outputWaited_ = outputWaits;
  if (!outputWaits) return;
  // Bytes written, or the system's queue changed while nothing of ours
  // waited (someone took from it): the output moved. While ours waits, the
  // queue is not asked, and bytes written are the only sign.
  const bool moved = bytesWritten_ != watchedBytesWritten_ || (Pending() == 0 && systemQueued_ != watchedSystemQueued_);
  watchedBytesWritten_ = bytesWritten_;
  watchedSystemQueued_ = systemQueued_;
  const std::int64_t nowMs = SystemMonotonicMs();
  if (!waited || moved) {
    outputMovedMs_ = nowMs;
  } else if (stallLimitMs_ > 0 && nowMs - outputMovedMs_ >= stallLimitMs_) {
    LoseCarrier();
    outputWaited_ = false;
  }
}

void Port::Look() {
  if (carrier_ && !closed_) {
    pollfd fd{inFd_, POLLIN | POLLRDHUP, 0};
    if (poll(&fd, 1, 0) > 0) {
      const bool readAll = (fd.revents & POLLIN) == 0 || ReadAvailable();
      if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) LoseCarrier();
      // The caller's side closed: what he sent before is read first, unless
      // there is no room for it (he is gone all the same).
      if ((fd.revents & POLLRDHUP) && (!(fd.revents & POLLIN) || !readAll)) LoseCarrier();
    }
    if (carrier_) {
      if (std::optional<bool> dcd = ModemCarrier()) {
        if (!*dcd) LoseCarrier();
      } else if (dtrLowered_) {
        LoseCarrier();
      }
    }
  }
}

bool Port::SystemQueueEmpty() {
  // Nothing written since the queue was found empty: it is empty still.
  if (systemQueueEmpty_ && writesAtEmptyQueue_ == writes_) return true;
  systemQueued_ = SystemQueued();
  systemQueueEmpty_ = systemQueued_ == 0;
  writesAtEmptyQueue_ = writes_;
  return systemQueueEmpty_;
}

std::size_t Port::SystemQueued() {
  // SIOCOUTQ for a socket (bytes the peer has not yet been sent or, for a local
  // socket, has not yet read), TIOCOUTQ for a terminal; the same request.
  int queued = 0;
  if ((isSocket_ || isTerminal_) && ioctl(outFd_, TIOCOUTQ, &queued) == 0 && queued > 0) {
    return static_cast<std::size_t>(queued);
  }
  return 0;
}

void Port::WaitDrained() {
  LineWait wait(*this);
  std::size_t lastQueued = SystemQueued();
  std::int64_t drainPollUs = kDrainPollUs;
  for (;;) {
    PortStatusBits bits = Status();
    if (!bits.carrier || bits.transmitEmpty) return;
    if (PendingSignal() != 0) return;
    if (transmitHead_ < transmit_.size()) {
      if (!WaitWritable(wait.SliceMs(-1))) return;
    } else {
      // Only the system's queue is left: the caller taking from it is progress.
      const std::size_t queued = SystemQueued();
      if (queued < lastQueued) {
        lastProgressMs_ = SystemMonotonicMs();
        drainPollUs = kDrainPollUs;
      }
      lastQueued = queued;
      const int sliceMs = wait.SliceMs(-1);
      const std::int64_t sleepUs = sliceMs < 0 ? drainPollUs : std::min<std::int64_t>(drainPollUs, sliceMs * 1000LL);
      const timespec sleep{static_cast<time_t>(sleepUs / 1'000'000), static_cast<long>(sleepUs % 1'000'000 * 1000)};
      pollfd fds[2] = {{inFd_, 0, 0}, {WakeFd(), POLLIN, 0}};
      const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
      ++waits_;
      ppoll(fds, count, &sleep, nullptr);
      if (count == 2 && (fds[1].revents & POLLIN)) return;
      drainPollUs = std::min(drainPollUs * 2, kDrainPollMaxUs);
    }
    if (!wait.Continue()) return;
  }
}

bool Port::DrainPending(bool first) {
  const PortStatusBits bits = Status();
  if (!bits.carrier || bits.transmitEmpty) return false;
  const std::size_t unsent = Pending() + SystemQueued();
  const std::int64_t nowMs = SystemMonotonicMs();
  if (first || unsent < drainUnsent_) {
    drainProgressMs_ = nowMs;
  } else if (stallLimitMs_ > 0 && nowMs - drainProgressMs_ >= stallLimitMs_) {
    LoseCarrier();
    return false;
  }
  drainUnsent_ = unsent;
  return true;
}

void Port::Purge() {
  transmit_.clear();
  transmitHead_ = 0;
  offered_ = 0;
  PurgeSystem();
}

void Port::SetBreak(bool on) {
  if (carrier_) SendBreakSignal(on);
}

void Port::SetDtr(bool on) {
  if (on) {
    dtrLowered_ = false;
    RaiseDtr();
    return;
  }
  dtrLowered_ = true;
  // What was written before the hang-up goes first, as far as the line takes it.
  Push();
  LowerDtr();
  // Without modem signals the line has no way to tell the caller is gone: a
  // lowered DTR is the hang-up itself.
  if (!ModemCarrier()) LoseCarrier();
}

void Port::Close() {
  if (closed_) return;
  Push();
  closed_ = true;
  RestoreLine();
}

std::unique_ptr<Port> OpenPort(std::string_view setting, int portIndex, std::string* error) {
  // A write to a closed pipe or terminal must fail, not kill the door.
  signal(SIGPIPE, SIG_IGN);
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (setting.empty() || setting == "stdio") return OpenDescriptorPort(0, 1, error);
  if (setting.starts_with("fd:") || setting.starts_with("telnet:")) {
    const bool telnet = setting.starts_with("telnet:");
    std::optional<int> fd = ParseFd(setting.substr(telnet ? 7 : 3));
    if (!fd) {
      *error = "PORTIX_PORT=" + std::string(setting) + ": not a descriptor number";
      return nullptr;
    }
    if (!telnet && DescriptorIsOpen(*fd) && !DescriptorIsLine(*fd)) {
      *error = "descriptor " + std::to_string(*fd) + " is not a socket or terminal";
      return nullptr;
    }
    return telnet ? OpenTelnetPort(*fd, error) : OpenDescriptorPort(*fd, *fd, error);
  }
  if (setting == "serial") {
    if (portIndex < 0) {
      *error = "no COM port named for the serial line";
      return nullptr;
    }
    return OpenSerialPort("/dev/ttyS" + std::to_string(portIndex), error);
  }
  return OpenSerialPort(std::string(setting), error);
}

std::vector<int> PortSettingDescriptors(std::string_view setting) {
  if (setting.empty() || setting == "stdio") return {0, 1};
  for (std::string_view prefix : {"fd:", "telnet:"}) {
    if (setting.starts_with(prefix)) {
      std::optional<int> fd = ParseFd(setting.substr(prefix.size()));
      if (fd) return {*fd};
      return {};
    }
  }
  return {};
}

bool PortSettingUsesStandardStreams(std::string_view setting) {
  const std::vector<int> fds = PortSettingDescriptors(setting);
  return std::any_of(fds.begin(), fds.end(), [](int fd) { return fd == 0 || fd == 1; });
}

}  // namespace platform
