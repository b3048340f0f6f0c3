#pragma once
// Which file a display request shows.
//
// A name with a directory or an extension ("\", "/" or ".") is opened as it
// stands and nothing else is tried. A bare name is tried with the variant
// extensions in up to four directories, in this order:
//
//   language text directory  .PTX always; .RIP for a RIP caller (tried even
//                            after .PTX opened); .AVT for an AVATAR caller
//                            and .ANS for an ANSI caller, each when the
//                            attempt before failed; .ASC for a plain-text
//                            caller (even after an opened .PTX) or when the
//                            attempt before failed
//   program directory,       .PTX, then .AVT (AVATAR caller), .ANS (ANSI
//   current directory,       caller) and .ASC, each only when the attempt
//   CONFIG.RA text directory before it failed
//   the bare name itself     when the attempt before failed
//
// Every attempt replaces the file of the one before, opened or not: the
// outcome is the last attempt's. So a plain-text caller gets the language
// directory's .ASC in preference to its .PTX, and when that .ASC is missing
// the search goes on even though the .PTX opened.

#include <optional>
#include <string_view>

#include "platform/dos_file.h"

namespace portix {

// The language text directory is the caller's language record's; the program
// directory Session().homeDir; the CONFIG.RA text directory its display-file
// directory. Files open read-only, other writers denied. Empty when the last
// attempt failed.
std::optional<platform::DosFile> OpenDisplayVariant(std::string_view name);

}  // namespace portix
