#pragma once
// The picker's command line: the words CENTER, MAIL, FILE and AREA, each with
// one optional leading "-" or "/", in any letter case; later words win, other
// words are ignored (and kept, as written, for the BBS's log).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zonepick {

enum class ListKind { Files, Messages };

struct PickerOptions {
  ListKind listKind = ListKind::Files;
  bool skipGroups = false;
  bool centred = false;
  std::vector<std::string_view> unknownWords;  // views of the words given, in order
};

PickerOptions ParseCommandLine(std::span<const std::string_view> words);

// "Unknown word WORD ignored.", the word as written but for its control
// characters, each shown as "?" so that the log's line stays one line.
std::string UnknownWordLogLine(std::string_view word);

}  // namespace zonepick
