#include "platform/video_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

VideoFileReader::~VideoFileReader() {
  if (fd_ >= 0) close(fd_);
}

bool VideoFileReader::Read(std::span<std::uint8_t, kScreenBytes> cells, std::string* error) {
  auto fail = [&](const char* what) {
    if (error != nullptr) *error = path_ + ": " + what;
    return false;
  };
  struct stat named {};
  if (stat(path_.c_str(), &named) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(named.st_mode)) return fail("not a screen file");
  if (fd_ < 0 || named.st_dev != device_ || named.st_ino != inode_) {
    if (fd_ >= 0) close(fd_);
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return fail(std::strerror(errno));
    device_ = named.st_dev;
    inode_ = named.st_ino;
  }
  std::uint8_t bytes[kScreenBytes];
  std::size_t got = 0;
  while (got < kScreenBytes) {
    const ssize_t n = pread(fd_, bytes + got, kScreenBytes - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  got -= got % 2;  // half a cell is no cell
  for (std::size_t i = got; i < kScreenBytes; i += 2) {
    bytes[i] = ' ';
    bytes[i + 1] = 7;
  }
  std::memcpy(cells.data(), bytes, kScreenBytes);
  return true;
}

bool VideoFileReader::HeldByAProgram() const {
  if (fd_ < 0) return false;
  // Asks whether an exclusive lock could be had: the program's shared lock
  // is in the way while it runs.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd_, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace platform
