#pragma once
// Descriptors a program is handed by the one that starts it: a BBS passes a
// door the caller's socket or terminal as an open descriptor and names its
// number in a drop file.

namespace platform {

// True when fd is a descriptor open in this process.
bool DescriptorIsOpen(int fd);

// True when fd is open and can be a caller's line on its own, for reading and
// writing: a socket or a terminal. A pipe or a plain file cannot (a pipe
// named by mistake, the program's own among them, would read back what it
// sends).
bool DescriptorIsLine(int fd);

}  // namespace platform
