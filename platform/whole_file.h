#pragma once
// A small file's whole content, read at once and replaced at once.
//
// ReplaceWholeFile writes the new content into a temporary file beside the
// old one, flushes it to the disk and then gives it the file's name, so a
// crash at any moment leaves the old content or the new one under that name,
// never a half, and a program that has the old file open goes on reading the
// old content. A symbolic link is followed: its target is replaced and the
// link stays.
//
// The new file keeps the old one's permissions, owner and group, so a file
// that the BBS's user could open stays so when someone else (root) edits it;
// when they cannot be kept, nothing is replaced. An existing file this user
// may not write is not replaced either, even where the directory would allow
// it. A new file is made as an ordinary create makes it (0666 less the umask).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class WholeFileRead { Read, Missing, Failed };

// Reads a regular file into *bytes. Missing when nothing is under the path;
// Failed, with the reason in *whyNot, when it is there but cannot be read or
// is not a regular file (a directory, a device, a FIFO).
WholeFileRead ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* whyNot);

// Replaces (or creates) the file with bytes as described above. False, with
// the reason in *whyNot, when the file was left as it was.
bool ReplaceWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* whyNot);

}  // namespace platform
