#include "picker/command_line.h"

#include "door/text/case.h"

namespace zonepick {

PickerOptions ParseCommandLine(std::span<const std::string_view> words) {
  PickerOptions options;
  for (const std::string_view given : words) {
    if (given.empty()) continue;  // no word at all
    std::string_view word = given;
    if ((word.front() == '-' || word.front() == '/')) word.remove_prefix(1);
    const std::string upper = portix::UpperText(word);
    if (upper == "CENTER") options.centred = true;
    else if (upper == "MAIL") options.listKind = ListKind::Messages;
    else if (upper == "FILE") options.listKind = ListKind::Files;
    else if (upper == "AREA") options.skipGroups = true;
    else options.unknownWords.push_back(given);
  }
  return options;
}

std::string UnknownWordLogLine(std::string_view word) {
  std::string shown(word);
  for (char& ch : shown) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte == 127) ch = '?';
  }
  return "Unknown word " + shown + " ignored.";
}

}  // namespace zonepick
