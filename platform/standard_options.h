#pragma once
// The two options every program here answers: "--help" and "--version", as
// the first word of its command line and in exactly that spelling. A BBS
// never passes either to a door, so no door word can be taken for one, and
// a program answers them without a BBS, a terminal or any file: the answer
// goes to standard output and the program ends with exit code 0.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// "PROGRAM 1.0.0 (PORTIX 3.00)": the release and the door kit's version.
std::string VersionLine(std::string_view program);

// When the first word is "--help" or "--version", writes usage or the version
// line to out and returns the exit code: 0, or 1 when out failed. Empty for
// any other command line.
std::optional<int> AnswerStandardOption(std::span<const std::string_view> words, std::string_view program,
                                        std::string_view usage, std::ostream& out);

// The installed README (share/doc/zonepick/README.md beside the bin/
// directory this program lies in) when it is there; otherwise where the
// package puts it, said so.
std::string ReadmeLocation();

}  // namespace platform
