#include "tools/pack_screen/screen_drawing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pack_screen {
namespace {

std::string Picture(const std::string& palette, const std::string& rows) { return palette + "picture\n" + rows; }

const std::string kPalette =
    "# a comment\n"
    "\n"
    "colour W white\n"
    "colour b lightblue on blue blink\n"
    "colour 1 14 on 4\n";

struct Expected {
  int row;
  int column;  // 0-based
  std::uint8_t ch;
  std::uint8_t attr;
};

struct DrawingCase {
  std::string name;
  std::string rows;
  std::vector<std::size_t> rowLengths;
  std::vector<Expected> cells;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.name; }

class DrawingCaseTest : public testing::TestWithParam<DrawingCase> {};

TEST_P(DrawingCaseTest, ReadsCellsAndColours) {
  const DrawingResult result = ParseDrawing(Picture(kPalette, GetParam().rows));
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.drawing.rows.size(), GetParam().rowLengths.size());
  for (std::size_t row = 0; row < GetParam().rowLengths.size(); ++row) {
    EXPECT_EQ(result.drawing.rows[row].size(), GetParam().rowLengths[row]) << "row " << row;
  }
  for (const Expected& e : GetParam().cells) {
    const DrawnCell& cell = result.drawing.rows.at(e.row).at(e.column);
    EXPECT_EQ(cell.ch, e.ch) << "row " << e.row << " column " << e.column;
    EXPECT_EQ(cell.attr, e.attr) << "row " << e.row << " column " << e.column;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, DrawingCaseTest,
    testing::Values(
        DrawingCase{"KeysColourTheirCellAndThoseAfter", "|AB C\n:W  b\n", {4},
                    {{0, 0, 'A', 0x0F}, {0, 1, 'B', 0x0F}, {0, 2, ' ', 0x0F}, {0, 3, 'C', 0x99}}},
        DrawingCase{"NumberedColours", "|X\n:1\n", {1}, {{0, 0, 'X', 0x4E}}},
        DrawingCase{"ColourCarriesIntoTheNextRows", "|A\n:b\n|\n|ZZ\n", {1, 0, 2}, {{2, 1, 'Z', 0x99}}},
        DrawingCase{"LongerColourRowPadsWithBlanks", "|A\n:W   b\n", {5}, {{0, 3, ' ', 0x0F}, {0, 4, ' ', 0x99}}},
        DrawingCase{"GlyphsAreCodePage437", "|░▒▓█·°ⁿ─☺\n:W\n", {9},
                    {{0, 0, 176, 0x0F}, {0, 3, 219, 0x0F}, {0, 4, 250, 0x0F}, {0, 5, 248, 0x0F},
                     {0, 6, 252, 0x0F}, {0, 7, 196, 0x0F}, {0, 8, 1, 0x0F}}},
        DrawingCase{"CommentsAndBlankLinesSkipped", "# about\n|A\n\n:W\n# more\n|B\n", {1, 1}, {{1, 0, 'B', 0x0F}}},
        DrawingCase{"BlanksNeedNoColour", "|   A\n:   W\n", {4}, {{0, 0, ' ', 0x00}, {0, 3, 'A', 0x0F}}},
        DrawingCase{"AFullScreen", [] {
                      std::string rows;
                      for (int i = 0; i < kRows; ++i) rows += "|" + std::string(kColumns, '=') + "\n:W\n";
                      return rows;
                    }(),
                    std::vector<std::size_t>(kRows, kColumns), {{24, 79, '=', 0x0F}}}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.name; });

struct ErrorCase {
  std::string name;
  std::string text;
  std::string error;  // the start of the expected message
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class DrawingErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(DrawingErrorTest, NamesTheLineAndTheFault) {
  const DrawingResult result = ParseDrawing(GetParam().text);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error.substr(0, GetParam().error.size()), GetParam().error) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DrawingErrorTest,
    testing::Values(
        ErrorCase{"NoPicture", "colour W white\n", "no 'picture' line"},
        ErrorCase{"UnknownForeground", "colour W pink\npicture\n", "line 1: unknown foreground colour 'pink'"},
        ErrorCase{"BrightBackground", "colour W white on yellow\npicture\n", "line 1: unknown background colour 'yellow'"},
        ErrorCase{"ForegroundOutOfRange", "colour W 16\npicture\n", "line 1: unknown foreground colour '16'"},
        ErrorCase{"KeyGivenTwice", "colour W white\ncolour W black\npicture\n", "line 2: colour key 'W' given twice"},
        ErrorCase{"KeyOfTwoCharacters", "colour WW white\npicture\n", "line 1: expected: colour KEY"},
        ErrorCase{"TrailingWords", "colour W white soon\npicture\n", "line 1: unexpected 'soon'"},
        ErrorCase{"StrayLineBeforePicture", "color W white\npicture\n", "line 1: expected a palette entry"},
        ErrorCase{"UnknownKey", Picture("colour W white\n", "|A\n:x\n"), "line 4: unknown colour key 'x'"},
        ErrorCase{"VisibleCharacterWithoutColour", Picture("", "|  A\n"), "line 2: column 3 has no colour"},
        ErrorCase{"RowTooLong", Picture("", "|" + std::string(81, ' ') + "\n"), "line 2: a row has at most 80 cells"},
        ErrorCase{"TooManyRows", Picture("", [] {
                    std::string rows;
                    for (int i = 0; i <= kRows; ++i) rows += "|\n";
                    return rows;
                  }()),
                  "a picture has at most 25 rows"},
        ErrorCase{"Tab", Picture("colour W white\n", "|A\tB\n"), "line 3: tabs are not allowed"},
        ErrorCase{"NotInTheCodePage", Picture("colour W white\n", "|A€\n:W\n"), "line 3: a character at column 2"},
        ErrorCase{"NotUtf8", Picture("colour W white\n", "|A\xFF\n:W\n"), "line 3: not UTF-8"},
        ErrorCase{"ColourRowWithoutTextRow", Picture("colour W white\n", ":W\n"), "line 3: a colour row must follow"},
        ErrorCase{"TwoColourRows", Picture("colour W white\n", "|A\n:W\n:W\n"), "line 5: a colour row must follow"},
        ErrorCase{"UnmarkedPictureLine", Picture("", "text\n"), "line 2: a picture line starts with"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pack_screen
