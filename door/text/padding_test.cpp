#include "door/text/padding.h"

#include <gtest/gtest.h>

#include <string>

namespace portix {
namespace {

TEST(RepeatChar, GivesCountCopies) {
  EXPECT_EQ(RepeatChar('x', 0), "");
  EXPECT_EQ(RepeatChar('=', 3), "===");
  EXPECT_EQ(RepeatChar('\xC4', 255), std::string(255, '\xC4'));
}

TEST(Padding, FillsToWidthAndNeverCuts) {
  const struct {
    const char* text;
    int width;
    char fill;
    const char* left;
    const char* right;
  } cases[] = {
      {"7", 2, '0', "07", "70"},
      {"123", 2, '0', "123", "123"},
      {"ab", 2, '.', "ab", "ab"},
      {"", 3, '*', "***", "***"},
      {"", 0, '*', "", ""},
      {"abc", 5, '.', "..abc", "abc.."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PadLeft(c.text, static_cast<std::uint8_t>(c.width), c.fill), c.left);
    EXPECT_EQ(PadRight(c.text, static_cast<std::uint8_t>(c.width), c.fill), c.right);
  }
}

TEST(Padding, SpaceVariantsFillWithBlanks) {
  EXPECT_EQ(PadLeftSpace("ab", 4), "  ab");
  EXPECT_EQ(PadRightSpace("ab", 4), "ab  ");
}

TEST(Padding, ResultsStayWithinADosString) {
  EXPECT_EQ(PadLeft("x", 255, ' ').size(), 255u);
  const std::string tooLong(300, 'a');
  EXPECT_EQ(PadLeft(tooLong, 10, ' '), std::string(255, 'a'));
  EXPECT_EQ(PadRight(tooLong, 10, ' '), std::string(255, 'a'));
}

}  // namespace
}  // namespace portix
