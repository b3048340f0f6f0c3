#include "door/output/display_page.h"

#include <gtest/gtest.h>

#include <string>

namespace portix {
namespace {

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line\r\n";
  return text;
}

TEST(DisplayPageTest, WhereTheScreenfulIsFull) {
  struct Case {
    const char* what;
    std::uint16_t screenLength;
    std::string text;
    std::size_t walked;  // bytes before the prompt, or all of them
    bool full;
  } const cases[] = {
      {"23 line feeds fill 24 lines", 24, Lines(30), Lines(23).size(), true},
      {"22 do not", 24, Lines(22), Lines(22).size(), false},
      {"an 80-character line and CR LF count two lines", 3, std::string(80, 'x') + "\r\nnext\r\n", 82, true},
      {"78 characters and CR LF count one", 3, std::string(78, 'x') + "\r\nnext\r\n", 86, true},
      {"the character at column 80 is not looked at", 2, std::string(79, 'x') + "\n", 80, true},
      {"form feed starts the page over", 3, "a\r\n\x0C" "b\r\nc\r\nd\r\ne", 13, true},
      {"backspace, bell and carriage return move no line", 2, std::string(200, '\b') + "\a\r\r", 203, false},
      {"backspace makes room on a long line", 3, std::string(78, 'x') + "\by\r\nz\r\n", 85, true},
      {"screen length 0 counts as 24", 0, Lines(30), Lines(23).size(), true},
      {"screen length 1 counts as 24", 1, Lines(30), Lines(23).size(), true},
      {"screen length 2 pages every line", 2, Lines(3), Lines(1).size(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayPage page(c.screenLength);
    EXPECT_EQ(page.Walk(c.text), c.walked);
    EXPECT_EQ(page.Full(), c.full);
  }
}

TEST(DisplayPageTest, TheNextPageCountsFromLineOne) {
  DisplayPage page(24);
  const std::string text = Lines(60);
  std::size_t at = page.Walk(text);
  ASSERT_TRUE(page.Full());
  page.NextPage();
  at += page.Walk(std::string_view(text).substr(at));
  EXPECT_TRUE(page.Full());
  EXPECT_EQ(at, Lines(46).size());
}

}  // namespace
}  // namespace portix
