#pragma once
// DOS-style paths on a Linux file system.
//
// The BBS and the kit build paths the DOS way ("C:\RA\" + "FILES.RA"). HostPath
// turns such a path into a host path:
//   - "\" becomes "/";
//   - a drive "X:" becomes the directory named by PORTIX_DRIVE_X, or is dropped
//     so that the rest starts at "/" (a drive-relative "X:NAME" then stays relative);
//   - each component that does not exist under its exact name is matched
//     case-insensitively against the entries of its directory (DOS names are
//     case-blind). A component without any match keeps its spelling, so the
//     result is also the name under which a new file is created.
// A host path ("/tmp/bbs/config.ra") passes through the same lookup.

#include <string>
#include <string_view>

namespace platform {

std::string HostPath(std::string_view dosPath);

// The host directory a DOS drive letter stands for: PORTIX_DRIVE_<letter>, or
// empty when the variable is unset.
std::string DriveDirectory(char driveLetter);

}  // namespace platform
