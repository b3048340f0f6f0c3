#pragma once
// Descriptors a program is handed by the one that starts it: a BBS passes a
// door the caller's socket or terminal as an open descriptor and names its
// number in a drop file.

namespace platform {

// True when fd is a descriptor open in this process.
bool DescriptorIsOpen(int fd);

}  // namespace platform
