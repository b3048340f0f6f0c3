#pragma once
// Directory names as the kit joins them: a directory ends in "\" (or is a bare
// drive "X:" or empty, meaning the current directory), and a file name is
// appended to it directly. Host paths ("/bbs/ra/") are directory names too, so
// a trailing "/" counts as the separator as well.

#include <string>
#include <string_view>

namespace portix {

// The directory name after StripBlanks with "\" appended, unless it is empty or
// already ends in "\", "/" or ":". A 255-character name stays as it is.
std::string AddBackslash(std::string_view directory);

// The path made absolute the way DOS expands a file name: a path that does
// not start at a root ("\", "/" or a drive "X:\") is taken from the current
// directory (platform::CurrentDirectory), so it keeps naming the same file
// after the program has changed directories. A drive-relative "X:NAME" is
// left as it is.
std::string ExpandPath(std::string_view path);
// The same against a given current directory (a host path).
std::string ExpandPath(std::string_view path, std::string_view currentDirectory);

}  // namespace portix
