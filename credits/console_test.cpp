#include "credits/console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace credits {
namespace {

struct ColourCase {
  const char* name;
  bool background;  // SetBackground rather than SetTextColour
  std::uint8_t attr;
  int colour;
  std::uint8_t expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ColourRuleTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourRuleTest, ChangesOnlyItsHalfOfTheAttribute) {
  const ColourCase& c = GetParam();
  const std::uint8_t result = c.background ? WithBackground(c.attr, c.colour) : WithTextColour(c.attr, c.colour);
  EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColourRuleTest,
                         testing::Values(ColourCase{"TextColourKeepsBackground", false, 0x17, 12, 0x1C},
                                         ColourCase{"TextColourClearsBlink", false, 0x97, 12, 0x1C},
                                         ColourCase{"TextColourAbove15Blinks", false, 0x17, 16 + 12, 0x9C},
                                         ColourCase{"BackgroundKeepsForeground", true, 0x0F, 1, 0x1F},
                                         ColourCase{"BackgroundIsTakenModulo8", true, 0x0F, 9, 0x1F},
                                         ColourCase{"BackgroundKeepsBlink", true, 0x8C, 7, 0xFC}),
                         [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(ConsoleTest, ClearScreenFillsWithTheBackgroundAndHomesTheCursor) {
  setenv("PORTIX_LOCAL", "none", 1);  // never draw on the terminal the tests run in
  platform::ResetLocalConsole();
  CursorTo(40, 12);
  WriteText("text");
  SetTextColour(14);
  SetBackground(1);

  ClearScreen();

  const platform::VideoMemory& screen = platform::VideoMemory::Screen();
  for (int row = 0; row < platform::kScreenRows; ++row) {
    for (int column = 0; column < platform::kScreenColumns; ++column) {
      ASSERT_EQ(screen.Char(column, row), ' ');
      ASSERT_EQ(screen.Attr(column, row), 0x1E);
    }
  }
  EXPECT_EQ(platform::LocalCursor().column, 1);
  EXPECT_EQ(platform::LocalCursor().row, 1);
}

}  // namespace
}  // namespace credits
