#include "tools/sample_bbs/background_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sample_bbs {
namespace {

struct ScreenCell {
  char character;
  int background;  // ANSI background colour 0..7
};

// What a terminal shows for the file, row by row, checking on the way that it
// holds nothing but printable characters, doubled grave accents, SGR sequences
// and CR LF line ends. Sets failure to the first thing that breaks that.
std::vector<std::vector<ScreenCell>> Render(const std::string& ansi, std::string& failure) {
  std::vector<std::vector<ScreenCell>> rows(1);
  int background = 0;
  for (std::size_t i = 0; i < ansi.size() && failure.empty(); ++i) {
    const auto c = static_cast<unsigned char>(ansi[i]);
    if (c == '\r') {
      if (i + 1 >= ansi.size() || ansi[i + 1] != '\n') failure = "CR without LF";
      ++i;
      rows.emplace_back();
    } else if (c == 0x1B) {
      std::size_t end = ansi.find('m', i);
      if (ansi.compare(i, 2, "\x1B[") != 0 || end == std::string::npos ||
          ansi.find_first_not_of("0123456789;", i + 2) != end) {
        failure = "escape that is not a colour sequence";
        break;
      }
      std::string params = ansi.substr(i + 2, end - i - 2);
      for (std::size_t at = 0; at <= params.size();) {
        std::size_t next = params.find(';', at);
        if (next == std::string::npos) next = params.size();
        int value = params.substr(at, next - at).empty() ? 0 : std::stoi(params.substr(at, next - at));
        if (value == 0) background = 0;
        if (value >= 40 && value <= 47) background = value - 40;
        at = next + 1;
      }
      i = end;
    } else if (c < 0x20 || c == 0x7F) {
      failure = "control character " + std::to_string(c);
    } else if (c == '`') {
      if (i + 1 >= ansi.size() || ansi[i + 1] != '`') failure = "single grave accent";
      ++i;
      rows.back().push_back({'`', background});
    } else {
      rows.back().push_back({static_cast<char>(c), background});
    }
  }
  return rows;
}

TEST(BackgroundScreenTest, FitsTheScreenAndLeavesThePickerItsCells) {
  const struct {
    const char* what;
    PickerConfigSpec config;
  } cases[] = {
      {"the sample door's list", {}},
      {"a list over the whole screen", {.rowsPerPage = 20, .columnWidth = 79, .listColumn = 1, .listRow = 2}},
      {"a list on the right, no room for the keys", {.rowsPerPage = 8, .columnWidth = 30, .listColumn = 45, .listRow = 8}},
      {"a list that runs off the screen", {.rowsPerPage = 30, .columnWidth = 60, .listColumn = 30, .listRow = 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string failure;
    const std::string ansi = EncodeAnsi(BuildBackgroundGrid("The Harbour Light BBS", c.config));
    auto rows = Render(ansi, failure);
    ASSERT_EQ(failure, "");
    EXPECT_FALSE(ansi.ends_with("\r\n")) << "a line end after row 24 scrolls a 24-row terminal";
    ASSERT_EQ(rows.size(), 24u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      EXPECT_LE(rows[r].size(), 79u) << "row " << r + 1 << " reaches column 80";
    }
    // The list rows and the page indicator: blank on black wherever the file reaches.
    auto expectFree = [&](int row, int firstColumn, int width) {
      if (row < 1 || row > 24) return;
      for (int column = firstColumn; column < firstColumn + width; ++column) {
        const auto& cells = rows[row - 1];
        if (column > static_cast<int>(cells.size())) break;
        const ScreenCell& cell = cells[column - 1];
        EXPECT_TRUE(cell.character == ' ' && cell.background == 0) << "row " << row << " column " << column;
      }
    };
    for (int k = 0; k < c.config.rowsPerPage; ++k) {
      expectFree(c.config.listRow + k, c.config.listColumn, c.config.columnWidth);
    }
    expectFree(c.config.IndicatorRow(), c.config.listColumn, kIndicatorWidth);
  }
}

TEST(BackgroundScreenTest, FramesTheSampleListInBoxDrawingCharacters) {
  const PickerConfigSpec config;
  BackgroundGrid grid = BuildBackgroundGrid("The Harbour Light BBS", config);
  auto at = [&](int row, int column) { return grid[row - 1][column - 1].character; };
  const int top = config.listRow - 1;
  const int bottom = config.IndicatorRow() + 1;
  const int left = config.listColumn - 2;
  const int right = config.listColumn + config.columnWidth + 1;
  EXPECT_EQ(at(top, left), '\xDA');
  EXPECT_EQ(at(top, right), '\xBF');
  EXPECT_EQ(at(bottom, left), '\xC0');
  EXPECT_EQ(at(bottom, right), '\xD9');
  EXPECT_EQ(at(1, 1), '\xC9');
  std::string row2;
  for (const BackgroundCell& cell : grid[1]) row2 += cell.character;
  EXPECT_NE(row2.find("The Harbour Light BBS"), std::string::npos);
}

TEST(BackgroundScreenTest, NameCharactersCannotBecomeCodes) {
  std::string failure;
  auto rows = Render(EncodeAnsi(BuildBackgroundGrid("Joe`s \x06" "BBS", PickerConfigSpec{})), failure);
  ASSERT_EQ(failure, "");
  std::string row2;
  for (const ScreenCell& cell : rows[1]) row2 += cell.character;
  EXPECT_NE(row2.find("Joe`s  BBS"), std::string::npos) << row2;
}

}  // namespace
}  // namespace sample_bbs
