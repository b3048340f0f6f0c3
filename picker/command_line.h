#pragma once
// The picker's command line: the words CENTER, MAIL, FILE and AREA, each with
// one optional leading "-" or "/", in any letter case; later words win, other
// words are ignored.

#include <span>
#include <string_view>

namespace zonepick {

enum class ListKind { Files, Messages };

struct PickerOptions {
  ListKind listKind = ListKind::Files;
  bool skipGroups = false;
  bool centred = false;
};

PickerOptions ParseCommandLine(std::span<const std::string_view> words);

}  // namespace zonepick
