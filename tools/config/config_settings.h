#pragma once
// The fields of ZONEPICK.CFG as a sysop writes them: "name=value" words.
//
//   rows, width, column, row   numbers 0..255 (whether the door can use the
//                              layout is PickerConfig::IsUsable's to say)
//   normal-fg, bar-fg          a colour name, NAME+blink (the name's number
//                              plus 128), or a number 0..255: the door shows a
//                              foreground with any of bits 4..7 set blinking
//   normal-bg, bar-bg          black .. lightgray, or a number 0..7
//
// Names of fields and colours are taken in any letter case; lightgrey and
// darkgrey are lightgray and darkgray. A value is shown the way it is best
// read back: a colour by its name where it has one, else its number, so every
// line ShowSettings prints is a word ApplySetting takes, giving the same byte;
// only a background above 7 (the door uses its low three bits) is shown as
// its number and not taken.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "picker/picker_config.h"

namespace zonepick_config {

enum class ValueKind { Number, Foreground, Background };

struct ConfigField {
  std::string_view name;
  std::size_t offset;  // in the PickerConfig record
  ValueKind kind;
};

// The fields, in the order they are shown.
inline constexpr ConfigField kConfigFields[] = {
    {"rows", zonepick::picker_config::kRowsPerPage, ValueKind::Number},
    {"width", zonepick::picker_config::kColumnWidth, ValueKind::Number},
    {"column", zonepick::picker_config::kListColumn, ValueKind::Number},
    {"row", zonepick::picker_config::kListRow, ValueKind::Number},
    {"normal-fg", zonepick::picker_config::kNormalFg, ValueKind::Foreground},
    {"normal-bg", zonepick::picker_config::kNormalBg, ValueKind::Background},
    {"bar-fg", zonepick::picker_config::kBarFg, ValueKind::Foreground},
    {"bar-bg", zonepick::picker_config::kBarBg, ValueKind::Background},
};

std::string FormatValue(ValueKind kind, std::uint8_t value);
// Empty when the text is no value of that kind.
std::optional<std::uint8_t> ParseValue(ValueKind kind, std::string_view text);

// One "name=value" line for each field, each ending in a line end.
std::string ShowSettings(const zonepick::PickerConfig& config);

// Sets the field a "name=value" word names. False, with a message that names
// the word and says what is wrong, when it is not such a word, names no
// field, or its value is not one the field takes; the record is then as it
// was.
bool ApplySetting(std::string_view word, zonepick::PickerConfig* config, std::string* whyNot);

}  // namespace zonepick_config
