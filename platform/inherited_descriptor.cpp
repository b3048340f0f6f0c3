#include "platform/inherited_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool DescriptorIsOpen(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) != -1; }

bool DescriptorIsLine(int fd) {
  struct stat info {};
  return fd >= 0 && fstat(fd, &info) == 0 && (S_ISSOCK(info.st_mode) || isatty(fd) == 1);
}

}  // namespace platform
