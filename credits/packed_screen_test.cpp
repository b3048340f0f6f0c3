#include "credits/packed_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace credits {
namespace {

constexpr std::size_t kScreenBytes = 4000;
constexpr std::uint8_t kUntouched = 0xEE;

struct Cell {
  int index;  // cell number on the 80 x 25 screen
  std::uint8_t ch;
  std::uint8_t attr;
};

struct UnpackCase {
  std::string name;
  std::vector<std::uint8_t> stream;
  std::uint16_t length;
  int targetCell;           // where the image starts
  std::vector<Cell> cells;  // every cell written; all others stay untouched
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const UnpackCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::uint8_t> Repeat(std::uint8_t byte, int count) { return std::vector<std::uint8_t>(count, byte); }

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> joined;
  for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

std::vector<Cell> Run(int first, int count, std::uint8_t ch, std::uint8_t attr) {
  std::vector<Cell> cells;
  for (int i = 0; i < count; ++i) cells.push_back({first + i, ch, attr});
  return cells;
}

std::vector<UnpackCase> Cases() {
  std::vector<Cell> runOn = Run(0, 80, 'x', 0x03);
  runOn.push_back({80, 'y', 0x03});  // the 81st cell, overwritten after the line change
  std::vector<Cell> lastLine = Run(24 * 80, 80, 'z', 0x00);
  return {
      {"ColourThenLineChangeAndRun", {1, 'A', 24, 26, 2, 'B'}, 6, 0,
       {{0, 'A', 0x01}, {80, 'B', 0x01}, {81, 'B', 0x01}, {82, 'B', 0x01}}},
      {"BlinkTogglesOnAndOff", {27, 'A', 27, 'B'}, 4, 0, {{0, 'A', 0x80}, {1, 'B', 0x00}}},
      {"OneBlankForCountZero", {25, 0, 'A'}, 3, 0, {{0, ' ', 0x00}, {1, 'A', 0x00}}},
      {"BlankRunInCurrentAttribute", {20, 25, 2}, 3, 0, Run(0, 3, ' ', 0x40)},
      {"IgnoredCodesChangeNothing", {14, 28, 29, 30, 31, 'A'}, 6, 0, {{0, 'A', 0x0E}}},
      {"ForegroundAndBackgroundKeepTheRest",
       {4, 17, 'A', 27, 18, 'B', 14, 'C'}, 8, 0,
       {{0, 'A', 0x14}, {1, 'B', 0xA4}, {2, 'C', 0xAE}}},
      {"RunOfAControlCharacter", {26, 1, 7}, 3, 0, Run(0, 2, 7, 0x00)},
      {"LongLineRunsOnUntilNextLineCode", {3, 26, 80, 'x', 24, 'y'}, 6, 0, runOn},
      {"LengthZeroWritesNothing", {'A', 'B'}, 0, 0, {}},
      {"LengthCutsTheStream", {'A', 'B'}, 1, 0, {{0, 'A', 0x00}}},
      {"LengthBeyondTheSourceStopsAtItsEnd", {'A'}, 50, 0, {{0, 'A', 0x00}}},
      {"BlankRunCutOffBeforeItsCount", {'A', 25}, 2, 0, {{0, 'A', 0x00}}},
      {"CharRunCutOffBeforeItsCharacter", {'A', 26, 3}, 3, 0, {{0, 'A', 0x00}}},
      {"LinesAreCountedFromTheTargetCell", {'A', 24, 'B'}, 3, 5, {{5, 'A', 0x00}, {85, 'B', 0x00}}},
      {"CellsPastTheScreenAreDropped", Join({Repeat(24, 24), {26, 255, 'z'}, {24, 'w'}}), 29, 0, lastLine},
  };
}

class UnpackScreenTest : public testing::TestWithParam<UnpackCase> {};

TEST_P(UnpackScreenTest, WritesExactlyTheExpectedCells) {
  const UnpackCase& c = GetParam();
  std::array<std::uint8_t, kScreenBytes> screen;
  screen.fill(kUntouched);
  std::array<std::uint8_t, kScreenBytes> expected = screen;
  for (const Cell& cell : c.cells) {
    expected[cell.index * 2] = cell.ch;
    expected[cell.index * 2 + 1] = cell.attr;
  }

  UnpackScreen(c.stream, std::span<std::uint8_t>(screen).subspan(c.targetCell * 2), c.length);

  for (std::size_t i = 0; i < kScreenBytes; i += 2) {
    ASSERT_EQ(screen[i], expected[i]) << "character of cell " << i / 2;
    ASSERT_EQ(screen[i + 1], expected[i + 1]) << "attribute of cell " << i / 2;
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, UnpackScreenTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<UnpackCase>& info) { return info.param.name; });

}  // namespace
}  // namespace credits
