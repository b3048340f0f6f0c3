#include "door/text/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace portix {
namespace {

using namespace std::string_literals;

TEST(IntToText, ShowsDigitsWithoutSignOrLeadingZeros) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-5, "0"},
      {std::numeric_limits<std::int32_t>::min(), "0"},
      {7, "7"},
      {10, "10"},
      {1000, "1000"},
      {std::numeric_limits<std::int32_t>::max(), "2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToText(c.value), c.text) << c.value;
}

TEST(TextToInt, ReadsSignedDecimalAndDollarHex) {
  const struct {
    std::string text;
    std::int32_t value;
  } cases[] = {
      {"42", 42},
      {" \t 42\xFF", 42},  // every blank is stripped first
      {"\0"s "7\0"s, 7},
      {"+17", 17},
      {"-17", -17},
      {"007", 7},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},  // a 32-bit pattern
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
}

TEST(TextToInt, GivesZeroForWhatIsNotANumber) {
  const std::string cases[] = {
      "",   "   ",  "+",     "-",          "$",          "-$",      "12a",         "1 2", "1.5",
      "a1", "0x10", "$1G",   "++1",        "$-1",        "2147483648", "-2147483649", "$100000000",
      "99999999999999999999",
  };
  for (const auto& text : cases) EXPECT_EQ(TextToInt(text), 0) << text;
}

TEST(ValText, TellsAFailureFromZeroAndTakesNoTrailingBlank) {
  const struct {
    std::string text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"0", 0},       {"  3", 3},          {"$1F", 31}, {"-2", -2},
      {"3 ", {}},     {"\t3", {}},         {"abc", {}}, {"", {}},
      {"3\r", {}},    {"2147483648", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ValText(c.text), c.value) << c.text;
}

TEST(ByteToHex, GivesTwoUpperCaseDigits) {
  EXPECT_EQ(ByteToHex(255), "FF");
  EXPECT_EQ(ByteToHex(10), "0A");
  EXPECT_EQ(ByteToHex(0), "00");
  EXPECT_EQ(ByteToHex(0xA5), "A5");
}

TEST(HexToByte, ReadsBackEveryByteToHex) {
  for (int value = 0; value < 256; ++value) {
    EXPECT_EQ(HexToByte(ByteToHex(static_cast<std::uint8_t>(value))), value);
  }
}

TEST(HexToByte, KeepsLastTwoDigitsAndPassesOverOthers) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"1f", 31}, {"G7", 7}, {"1FF", 255}, {"100", 0}, {"", 0},
      {"zz", 0},  {"a-b", 0xAB}, {" 0 9 ", 9}, {"$ff", 255},
  };
  for (const auto& c : cases) EXPECT_EQ(HexToByte(c.text), c.value) << c.text;
}

TEST(FlagsText, ShowsBitZeroFirst) {
  const struct {
    std::uint8_t flags;
    const char* text;
  } cases[] = {
      {0, "--------"}, {1, "X-------"}, {5, "X-X-----"}, {128, "-------X"}, {255, "XXXXXXXX"},
  };
  for (const auto& c : cases) EXPECT_EQ(FlagsText(c.flags), c.text) << int(c.flags);
}

}  // namespace
}  // namespace portix
