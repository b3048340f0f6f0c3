#include "picker/command_line.h"

#include "door/text/case.h"

namespace zonepick {

PickerOptions ParseCommandLine(std::span<const std::string_view> words) {
  PickerOptions options;
  for (std::string_view word : words) {
    if (!word.empty() && (word.front() == '-' || word.front() == '/')) word.remove_prefix(1);
    const std::string upper = portix::UpperText(word);
    if (upper == "CENTER") options.centred = true;
    else if (upper == "MAIL") options.listKind = ListKind::Messages;
    else if (upper == "FILE") options.listKind = ListKind::Files;
    else if (upper == "AREA") options.skipGroups = true;
  }
  return options;
}

}  // namespace zonepick
