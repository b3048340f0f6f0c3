#include "tools/pack_screen/screen_packer.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "credits/packed_screen.h"
#include "tools/pack_screen/screen_drawing.h"

namespace pack_screen {
namespace {

const std::string kPalette =
    "colour W white\n"
    "colour Y yellow\n"
    "colour b white on blue\n"
    "colour * white blink\n"
    "picture\n";

ScreenDrawing Drawing(const std::string& rows) {
  const DrawingResult result = ParseDrawing(kPalette + rows);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.drawing;
}

struct PackCase {
  std::string name;
  std::string rows;
  std::vector<std::uint8_t> packed;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class PackCaseTest : public testing::TestWithParam<PackCase> {};

TEST_P(PackCaseTest, PacksToTheShortestGreedyStream) { EXPECT_EQ(PackScreen(Drawing(GetParam().rows)), GetParam().packed); }

INSTANTIATE_TEST_SUITE_P(
    Drawings, PackCaseTest,
    testing::Values(
        PackCase{"ColourOnceThenCharacters", "|AB\n:W\n", {15, 'A', 'B'}},
        PackCase{"RunsOfBlanksAndCharacters", "|A     BBBB\n:W\n", {15, 'A', 25, 4, 26, 3, 'B'}},
        PackCase{"ShortRunsStayLiteral", "|A  BBB\n:W\n", {15, 'A', ' ', ' ', 'B', 'B', 'B'}},
        PackCase{"BlanksCostNoForegroundChange", "|A B\n:WYW\n", {15, 'A', ' ', 'B'}},
        PackCase{"BackgroundForBlanks", "|  A\n:b\n", {17, ' ', ' ', 15, 'A'}},
        PackCase{"BlinkToggledOnAndOff", "|AB\n:*W\n", {15, 27, 'A', 27, 'B'}},
        PackCase{"ControlGlyphAsARun", "|☺\n:W\n", {15, 26, 0, 1}},
        PackCase{"TrailingBlanksOnBlackLeftOut", "|A   \n:W   Y\n", {15, 'A'}},
        PackCase{"TrailingBlanksOnBlueKept", "|A\n:W  b\n", {15, 'A', ' ', ' ', 17, ' '}},
        PackCase{"RowsSeparatedAndEmptyEndRowsLeftOut", "|\n|A\n:W\n|\n|   \n", {24, 15, 'A'}}),
    [](const testing::TestParamInfo<PackCase>& info) { return info.param.name; });

// What the show's unpacker paints from a packed drawing, on a screen cleared
// to blanks on black, must look exactly like the drawing.
void ExpectRoundTrip(const ScreenDrawing& drawing) {
  const std::vector<std::uint8_t> packed = PackScreen(drawing);
  ASSERT_LE(packed.size(), 0xFFFFu);
  std::array<std::uint8_t, 4000> screen;
  for (std::size_t i = 0; i < screen.size(); i += 2) {
    screen[i] = ' ';
    screen[i + 1] = 0x07;
  }
  credits::UnpackScreen(packed, screen, static_cast<std::uint16_t>(packed.size()));

  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      DrawnCell want;  // a blank on black where the drawing has nothing
      if (row < static_cast<int>(drawing.rows.size()) && column < static_cast<int>(drawing.rows[row].size())) {
        want = drawing.rows[row][column];
      }
      const std::uint8_t ch = screen[(row * kColumns + column) * 2];
      const std::uint8_t attr = screen[(row * kColumns + column) * 2 + 1];
      ASSERT_EQ(ch, want.ch) << "row " << row + 1 << " column " << column + 1;
      if (want.ch == ' ') {
        ASSERT_EQ(attr & 0x70, want.attr & 0x70) << "background at row " << row + 1 << " column " << column + 1;
      } else {
        ASSERT_EQ(attr, want.attr) << "row " << row + 1 << " column " << column + 1;
      }
    }
  }
}

TEST(PackScreenTest, RoundTripsAMixedDrawing) {
  const std::string wide = std::string(9, ' ') + "YYYYY" + std::string(64, ' ') + "AB";  // all 80 columns
  const std::string wideColours = ":W" + std::string(8, ' ') + "Y" + std::string(68, ' ') + "*W";
  ExpectRoundTrip(Drawing(
      "|╔══════╗ ***\n"
      ":b        W*\n"
      "|║ ☺☺☺☺ ║    \n"
      ":bY     b   b\n"
      "|\n"
      "|" + wide + "\n" + wideColours + "\n"));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ShowImage {
  const char* file;
  std::size_t length;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ShowImage& c, std::ostream* os) { *os << c.file; }

class ShowImageTest : public testing::TestWithParam<ShowImage> {};

TEST_P(ShowImageTest, PacksToItsFixedLengthAndRoundTrips) {
  const std::string text = ReadFile(std::string(CREDITS_IMAGES_DIR) + "/" + GetParam().file);
  ASSERT_FALSE(text.empty()) << GetParam().file;
  const DrawingResult result = ParseDrawing(text);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(PackScreen(result.drawing).size(), GetParam().length);
  ExpectRoundTrip(result.drawing);
}

INSTANTIATE_TEST_SUITE_P(Credits, ShowImageTest,
                         testing::Values(ShowImage{"title_image.txt", 618}, ShowImage{"blink_image.txt", 1549}),
                         [](const testing::TestParamInfo<ShowImage>& info) {
                           return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
                         });

}  // namespace
}  // namespace pack_screen
