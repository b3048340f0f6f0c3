#include "tools/config/config_settings.h"

#include <gtest/gtest.h>

namespace zonepick_config {
namespace {

TEST(ConfigSettingsTest, EveryValueIsTakenBackAsItIsShown) {
  for (int value = 0; value <= 255; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    EXPECT_EQ(ParseValue(ValueKind::Number, FormatValue(ValueKind::Number, byte)), byte);
    EXPECT_EQ(ParseValue(ValueKind::Foreground, FormatValue(ValueKind::Foreground, byte)), byte);
    EXPECT_EQ(ParseValue(ValueKind::Background, FormatValue(ValueKind::Background, byte)),
              value <= 7 ? std::optional<std::uint8_t>(byte) : std::nullopt);
  }
  EXPECT_EQ(FormatValue(ValueKind::Foreground, 14), "yellow");
  EXPECT_EQ(FormatValue(ValueKind::Foreground, 128 + 14), "yellow+blink");
  EXPECT_EQ(FormatValue(ValueKind::Foreground, 30), "30");
  EXPECT_EQ(FormatValue(ValueKind::Background, 7), "lightgray");
  EXPECT_EQ(FormatValue(ValueKind::Background, 9), "9");
}

TEST(ConfigSettingsTest, ValuesAsASysopWritesThem) {
  using K = ValueKind;
  struct Case {
    K kind;
    std::string_view text;
    std::optional<std::uint8_t> value;
  };
  const Case cases[] = {
      {K::Number, "007", 7},           {K::Number, "255", 255},       {K::Number, "256", std::nullopt},
      {K::Number, "-1", std::nullopt}, {K::Number, "+5", std::nullopt}, {K::Number, " 5", std::nullopt},
      {K::Number, "5 ", std::nullopt}, {K::Number, "0x0E", std::nullopt}, {K::Number, "", std::nullopt},
      {K::Number, "yellow", std::nullopt},
      {K::Foreground, "Yellow", 14},   {K::Foreground, "WHITE", 15},  {K::Foreground, "darkgrey", 8},
      {K::Foreground, "lightgrey", 7}, {K::Foreground, "yellow+blink", 142}, {K::Foreground, "Black+Blink", 128},
      {K::Foreground, "+blink", std::nullopt}, {K::Foreground, "14+blink", std::nullopt},
      {K::Foreground, "blink", std::nullopt},  {K::Foreground, "purple", std::nullopt},
      {K::Foreground, "200", 200},
      {K::Background, "lightgray", 7}, {K::Background, "LightGrey", 7}, {K::Background, "7", 7},
      {K::Background, "8", std::nullopt}, {K::Background, "darkgray", std::nullopt},
      {K::Background, "blue+blink", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseValue(c.kind, c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace zonepick_config
