#include "platform/cp437_unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Cp437UnicodeTest, Utf8Helpers) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t length;
    std::uint32_t codePoint;
  } cases[] = {
      {"two bytes", "\xC3\xA9", 2, 0xE9},
      {"three bytes", "\xE2\x94\x80", 3, 0x2500},
      {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
      {"the lowest two-byte lead", "\xC2\xA0", 2, 0xA0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8Length(static_cast<std::uint8_t>(c.bytes[0])), c.length) << c.what;
    for (std::size_t i = 1; i < c.bytes.size(); ++i) EXPECT_TRUE(IsUtf8Continuation(c.bytes[i])) << c.what;
    EXPECT_EQ(Utf8CodePoint(c.bytes), c.codePoint) << c.what;
  }
  // No character starts with these: ASCII, continuations, the overlong
  // leads C0 and C1, and what lies past U+10FFFF.
  for (int lead : {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC1, 0xF5, 0xFF}) {
    EXPECT_EQ(Utf8Length(static_cast<std::uint8_t>(lead)), 0u) << lead;
  }
  EXPECT_FALSE(IsUtf8Continuation('A'));
  EXPECT_FALSE(IsUtf8Continuation(0xC3));
}

TEST(Cp437UnicodeTest, TheUpperHalfIsReadBackAndNothingElse) {
  for (int ch = 128; ch <= 255; ++ch) {
    const std::string glyph = Cp437ToUtf8(static_cast<std::uint8_t>(ch));
    EXPECT_EQ(Cp437UpperOf(Utf8CodePoint(glyph)), ch) << ch;
  }
  // The control glyphs are shown but never typed: a smiley is not Ctrl+A.
  for (int ch : {1, 7, 16, 27, 31, 127}) {
    EXPECT_EQ(Cp437UpperOf(Utf8CodePoint(Cp437ToUtf8(static_cast<std::uint8_t>(ch)))), std::nullopt) << ch;
  }
  EXPECT_EQ(Cp437UpperOf('A'), std::nullopt);
  EXPECT_EQ(Cp437UpperOf(0x20AC), std::nullopt);  // the euro sign
}

}  // namespace
}  // namespace platform
