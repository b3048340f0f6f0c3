#pragma once
// The first lines of a BBS's text drop file (DORINFO1.DEF, DOOR32.SYS): lines
// ended by LF with an optional CR before it, a Ctrl+Z ending the file. Only
// what is asked for is read, so a file of any size costs the same.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dos_file.h"

namespace portix {

// At most count lines from the file's current position, each cut to
// maxLength characters (the rest of a longer line is skipped). A last line
// without its LF counts when it holds a character; the result has fewer than
// count lines only when the file ended first.
std::vector<std::string> ReadFirstTextLines(platform::DosFile& file, std::size_t count, std::size_t maxLength);

}  // namespace portix
