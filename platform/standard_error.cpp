#include "platform/standard_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

bool keptOff = false;

}  // namespace

void WriteStandardError(std::string_view bytes) {
  if (keptOff) return;
  while (!bytes.empty()) {
    const ssize_t n = write(STDERR_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void KeepStandardErrorOffLine(int fd, bool socketsOnly) {
  struct stat line {};
  struct stat error {};
  if (keptOff || fd < 0 || fstat(fd, &line) != 0 || fstat(STDERR_FILENO, &error) != 0) return;
  if (line.st_dev != error.st_dev || line.st_ino != error.st_ino) return;
  if (socketsOnly && !S_ISSOCK(line.st_mode)) return;
  keptOff = true;
}

bool StandardErrorKeptOff() { return keptOff; }

void ResetStandardError() { keptOff = false; }

}  // namespace platform
