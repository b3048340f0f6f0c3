#include "platform/fifo_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

FifoWriter::~FifoWriter() {
  if (fd_ >= 0) close(fd_);
}

bool FifoWriter::IsFifo(std::string* error) const {
  struct stat info {};
  if (stat(path_.c_str(), &info) != 0) {
    if (error != nullptr) *error = path_ + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISFIFO(info.st_mode)) {
    if (error != nullptr) *error = path_ + ": not a FIFO";
    return false;
  }
  return true;
}

bool FifoWriter::Write(std::string_view bytes) {
  // Twice at most: a reader that left closes the old descriptor (EPIPE), and
  // a new one may have opened the FIFO since.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (fd_ < 0) {
      // Non-blocking: without a reader this fails (ENXIO) instead of waiting.
      fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) return false;
    }
    ssize_t n;
    do {
      n = write(fd_, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(bytes.size())) return true;
    if (n >= 0 || errno == EAGAIN) return false;  // full: the keys are dropped
    close(fd_);
    fd_ = -1;
  }
  return false;
}

}  // namespace platform
