#include "tests/caller_lines.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace e2e {

PtyCaller::PtyCaller() {
  if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
  // The door must hold no end of the caller's side.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

PtyCaller::~PtyCaller() {
  CloseDoorEnd();
  HangUp();
}

void PtyCaller::Attach(DoorCommand& command) const {
  command.stdinFd = slave_;
  command.stdoutFd = slave_;
}

void PtyCaller::CloseDoorEnd() {
  if (slave_ >= 0) close(slave_);
  slave_ = -1;
}

void PtyCaller::HangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

SocketCaller::SocketCaller() {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0) throw std::runtime_error("socketpair");
}

SocketCaller::~SocketCaller() {
  CloseDoorEnd();
  HangUp();
}

void SocketCaller::CloseDoorEnd() {
  if (fds_[0] >= 0) close(fds_[0]);
  fds_[0] = -1;
}

void SocketCaller::HangUp() {
  if (fds_[1] >= 0) close(fds_[1]);
  fds_[1] = -1;
}

bool Send(int fd, const std::string& bytes) {
  return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

bool ReadFor(int fd, int waitMs, std::string& into) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return true;
  char buffer[8192];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace e2e
