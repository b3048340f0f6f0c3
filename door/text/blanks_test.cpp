#include "door/text/blanks.h"

#include <gtest/gtest.h>

#include <string>

namespace portix {
namespace {

using namespace std::string_literals;

TEST(IsBlankChar, IsTrueForExactlyNulTabSpaceAnd255) {
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0 || code == 9 || code == 32 || code == 255;
    EXPECT_EQ(IsBlankChar(static_cast<char>(code)), blank) << code;
  }
}

TEST(Strip, RemovesBlanksAtTheEndsOnly) {
  const struct {
    std::string text;
    std::string leading;
    std::string trailing;
    std::string both;
  } cases[] = {
      {"\t\0 \xFF"s, "", "", ""},
      {"", "", "", ""},
      {"abc", "abc", "abc", "abc"},
      {" \ta b\xFF", "a b\xFF", " \ta b", "a b"},
      {"\0x\0"s, "x\0"s, "\0x"s, "x"},
      {"a \t\xFF b", "a \t\xFF b", "a \t\xFF b", "a \t\xFF b"},
      {"\n x \r", "\n x \r", "\n x \r", "\n x \r"},  // line ends are no blanks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(StripLeading(c.text), c.leading);
    EXPECT_EQ(StripTrailing(c.text), c.trailing);
    EXPECT_EQ(StripBlanks(c.text), c.both);
  }
}

TEST(LastChar, GivesNulForTheEmptyText) {
  EXPECT_EQ(LastChar(""), '\0');
  EXPECT_EQ(LastChar("C:\\RA\\"), '\\');
  EXPECT_EQ(LastChar("x"), 'x');
}

}  // namespace
}  // namespace portix
