#include "credits/ansi_console_driver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "credits/dos_output.h"
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace credits {
namespace {

constexpr std::uint8_t kFillChar = '.';
constexpr std::uint8_t kFillAttr = 0x02;
constexpr std::uint8_t kConsoleAttr = 0x1E;  // the console's own text colour, never the driver's

struct ExpectedCell {
  int column;
  int row;
  std::uint8_t ch;
  std::uint8_t attr;
};

struct DriverCase {
  std::string name;
  std::string output;
  std::vector<ExpectedCell> cells;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }

class AnsiDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetLocalConsole();
    platform::VideoMemory& screen = platform::VideoMemory::Screen();
    for (int row = 0; row < platform::kScreenRows; ++row) {
      for (int column = 0; column < platform::kScreenColumns; ++column) screen.Put(column, row, kFillChar, kFillAttr);
    }
    platform::SetLocalTextAttr(kConsoleAttr);
  }
  static void ExpectCell(const ExpectedCell& cell) {
    const platform::VideoMemory& screen = platform::VideoMemory::Screen();
    EXPECT_EQ(screen.Char(cell.column - 1, cell.row - 1), cell.ch) << "at " << cell.column << ", " << cell.row;
    EXPECT_EQ(screen.Attr(cell.column - 1, cell.row - 1), cell.attr) << "at " << cell.column << ", " << cell.row;
  }
};

class AnsiDriverCaseTest : public AnsiDriverTest, public testing::WithParamInterface<DriverCase> {};

TEST_P(AnsiDriverCaseTest, PerformsOutputOnTheLocalScreen) {
  AnsiConsoleDriver driver;
  for (char ch : GetParam().output) driver.Feed(static_cast<std::uint8_t>(ch));
  for (const ExpectedCell& cell : GetParam().cells) ExpectCell(cell);
  EXPECT_EQ(platform::LocalTextAttr(), kConsoleAttr);
}

std::vector<ExpectedCell> ClearedFrom(int column, int row, std::uint8_t attr) {
  std::vector<ExpectedCell> cells = {{column - 1, row, kFillChar, kFillAttr}};
  for (int c = column; c <= platform::kScreenColumns; ++c) cells.push_back({c, row, ' ', attr});
  cells.push_back({1, row + 1, kFillChar, kFillAttr});
  return cells;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiDriverCaseTest,
    testing::Values(
        DriverCase{"PlainTextInLightGrey", "AB", {{1, 1, 'A', 0x07}, {2, 1, 'B', 0x07}, {3, 1, kFillChar, kFillAttr}}},
        DriverCase{"BrightForeground", "\x1b[1;31mA", {{1, 1, 'A', 0x0C}}},
        DriverCase{"ForegroundAndBackground", "\x1b[44;33mA", {{1, 1, 'A', 0x16}}},
        DriverCase{"BlinkThenReverse", "\x1b[5;7mA", {{1, 1, 'A', 0xF0}}},
        DriverCase{"EmptyParametersReset", "\x1b[1;31;44m\x1b[mA", {{1, 1, 'A', 0x07}}},
        DriverCase{"UnknownColourParametersIgnored", "\x1b[4;32;99mA", {{1, 1, 'A', 0x02}}},
        DriverCase{"CursorPosition", "\x1b[5;10HZ", {{10, 5, 'Z', 0x07}, {1, 1, kFillChar, kFillAttr}}},
        DriverCase{"CursorPositionDefaultsToHome", "\x1b[5;10H\x1b[fZ", {{1, 1, 'Z', 0x07}}},
        DriverCase{"CursorKeptOnTheScreen", "\x1b[40;5HZ\x1b[1;200H\x1b[5DY", {{5, 25, 'Z', 0x07}, {75, 1, 'Y', 0x07}}},
        DriverCase{"CursorMovesByCount", "\x1b[10;10H\x1b[2A\x1b[3C\x1b[BZ\x1b[DY", {{13, 9, 'Y', 0x07}}},
        DriverCase{"UnknownSequenceDroppedWhole", "\x1b[3;4QA", {{1, 1, 'A', 0x07}, {2, 1, kFillChar, kFillAttr}}},
        DriverCase{"EscWithoutBracketDropped", "\x1bXA", {{1, 1, 'X', 0x07}, {2, 1, 'A', 0x07}}},
        DriverCase{"ClearToEndOfLineInDriverColours", "\x1b[3;70H\x1b[44m\x1b[K", ClearedFrom(70, 3, 0x17)},
        DriverCase{"ClearScreenOnlyForParameterTwo", "\x1b[J\x1b[1JA", {{1, 1, 'A', 0x07}, {2, 1, kFillChar, kFillAttr}}}),
    [](const testing::TestParamInfo<DriverCase>& info) { return info.param.name; });

TEST_F(AnsiDriverTest, AnsiClearScreenClearsInLightGreyOnBlackAndHomesTheCursor) {
  DosWriteChar(27);  // a sequence left unfinished by earlier output is completed harmlessly
  platform::LocalGoto(30, 12);
  AnsiClearScreen();

  for (int row = 1; row <= platform::kScreenRows; ++row) {
    for (int column = 1; column <= platform::kScreenColumns; ++column) {
      ASSERT_EQ(platform::VideoMemory::Screen().Char(column - 1, row - 1), ' ') << column << ", " << row;
      ASSERT_EQ(platform::VideoMemory::Screen().Attr(column - 1, row - 1), 0x07) << column << ", " << row;
    }
  }
  EXPECT_EQ(platform::LocalCursor().column, 1);
  EXPECT_EQ(platform::LocalCursor().row, 1);
  EXPECT_EQ(platform::LocalTextAttr(), kConsoleAttr);

  DosWriteChar('A');
  ExpectCell({1, 1, 'A', 0x07});
}

TEST_F(AnsiDriverTest, ClearScreenUsesTheColoursSetBeforeIt) {
  AnsiConsoleDriver driver;
  for (char ch : std::string("\x1b[0;37;44m\x1b[2J")) driver.Feed(static_cast<std::uint8_t>(ch));
  ExpectCell({1, 1, ' ', 0x17});
  ExpectCell({80, 25, ' ', 0x17});
}

}  // namespace
}  // namespace credits
