#include "tools/config/config_settings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zonepick_config {

namespace {

// The PC's sixteen text colours by number.
constexpr std::array<std::string_view, 16> kColourNames = {
    "black",    "blue",      "green",      "cyan",      "red",      "magenta",      "brown",  "lightgray",
    "darkgray", "lightblue", "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow", "white"};
constexpr std::uint8_t kBlink = 128;
constexpr std::string_view kBlinkSuffix = "+blink";

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return lower;
}

// A decimal number 0..highest: digits only, no sign, no blanks.
std::optional<std::uint8_t> Number(std::string_view text, int highest) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int number = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    number = number * 10 + (ch - '0');
  }
  if (number > highest) return std::nullopt;
  return static_cast<std::uint8_t>(number);
}

std::optional<std::uint8_t> ColourNumber(std::string_view text) {
  std::string name = Lower(text);
  if (name == "lightgrey") name = "lightgray";
  if (name == "darkgrey") name = "darkgray";
  for (std::size_t i = 0; i < kColourNames.size(); ++i) {
    if (name == kColourNames[i]) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> Foreground(std::string_view text) {
  if (auto number = Number(text, 255)) return number;
  if (text.size() > kBlinkSuffix.size() && Lower(text.substr(text.size() - kBlinkSuffix.size())) == kBlinkSuffix) {
    auto colour = ColourNumber(text.substr(0, text.size() - kBlinkSuffix.size()));
    if (!colour) return std::nullopt;
    return static_cast<std::uint8_t>(*colour + kBlink);
  }
  return ColourNumber(text);
}

std::optional<std::uint8_t> Background(std::string_view text) {
  if (auto number = Number(text, 7)) return number;
  auto colour = ColourNumber(text);
  if (!colour || *colour > 7) return std::nullopt;
  return colour;
}

// What a field takes, for the message that refuses a value.
std::string_view Takes(ValueKind kind) {
  switch (kind) {
    case ValueKind::Number: return "a number from 0 to 255";
    case ValueKind::Foreground:
      return "a colour: a name (black, blue, green, cyan, red, magenta, brown, lightgray, darkgray, lightblue, "
             "lightgreen, lightcyan, lightred, lightmagenta, yellow, white), NAME+blink or a number from 0 to 255";
    case ValueKind::Background:
      return "a background colour: black, blue, green, cyan, red, magenta, brown, lightgray or a number from 0 to 7";
  }
  return "";
}

std::string FieldNames() {
  std::string names;
  for (const ConfigField& field : kConfigFields) {
    if (!names.empty()) names += ", ";
    names += field.name;
  }
  return names;
}

}  // namespace

std::string FormatValue(ValueKind kind, std::uint8_t value) {
  if (kind == ValueKind::Foreground && value < 16) return std::string(kColourNames[value]);
  if (kind == ValueKind::Foreground && value >= kBlink && value < kBlink + 16) {
    return std::string(kColourNames[value - kBlink]) + std::string(kBlinkSuffix);
  }
  if (kind == ValueKind::Background && value < 8) return std::string(kColourNames[value]);
  return std::to_string(value);
}

std::optional<std::uint8_t> ParseValue(ValueKind kind, std::string_view text) {
  switch (kind) {
    case ValueKind::Number: return Number(text, 255);
    case ValueKind::Foreground: return Foreground(text);
    case ValueKind::Background: return Background(text);
  }
  return std::nullopt;
}

std::string ShowSettings(const zonepick::PickerConfig& config) {
  std::string lines;
  for (const ConfigField& field : kConfigFields) {
    lines += std::string(field.name) + "=" + FormatValue(field.kind, config.U8(field.offset)) + "\n";
  }
  return lines;
}

bool ApplySetting(std::string_view word, zonepick::PickerConfig* config, std::string* whyNot) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) {
    *whyNot = std::string(word) + ": not a setting (name=value)";
    return false;
  }
  const std::string name = Lower(word.substr(0, equals));
  const auto field = std::find_if(std::begin(kConfigFields), std::end(kConfigFields),
                                  [&name](const ConfigField& f) { return f.name == name; });
  if (field == std::end(kConfigFields)) {
    *whyNot = std::string(word) + ": no such field (the fields: " + FieldNames() + ")";
    return false;
  }
  const auto value = ParseValue(field->kind, word.substr(equals + 1));
  if (!value) {
    *whyNot = std::string(word) + ": " + std::string(field->name) + " takes " + std::string(Takes(field->kind));
    return false;
  }
  config->SetU8(field->offset, *value);
  return true;
}

}  // namespace zonepick_config
