#include "platform/inherited_descriptor.h"

#include <fcntl.h>

namespace platform {

bool DescriptorIsOpen(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) != -1; }

}  // namespace platform
