#include "platform/screen_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

// A small terminal: takes the renderer's output and keeps the picture it shows.
// It knows exactly the sequences the renderer may send and fails on others.
class TerminalModel {
 public:
  TerminalModel() {
    for (int code = 255; code >= 0; --code) glyphs_[Cp437ToUtf8(static_cast<std::uint8_t>(code))] = code;
    Clear();
  }

  void Feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        i = Sequence(bytes, i);
        continue;
      }
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(bytes[i]);
      ASSERT_GE(lead, 0x20) << "control byte in the output";
      if (lead >= 0xF0) length = 4;
      else if (lead >= 0xE0) length = 3;
      else if (lead >= 0xC0) length = 2;
      const auto glyph = glyphs_.find(bytes.substr(i, length));
      ASSERT_NE(glyph, glyphs_.end()) << "not a code page 437 glyph at " << i;
      ASSERT_LT(column_, kScreenColumns) << "written past column 80";
      cells_[row_ * kScreenColumns + column_] = {glyph->second, attr_};
      ++column_;
      i += length;
    }
  }

  // (character, attribute) of a cell, 0-based.
  std::pair<int, int> Cell(int column, int row) const { return cells_[row * kScreenColumns + column]; }
  int CursorColumn() const { return column_ + 1; }
  int CursorRow() const { return row_ + 1; }
  bool CursorVisible() const { return cursorVisible_; }

 private:
  void Clear() {
    for (auto& cell : cells_) cell = {' ', 7};
  }

  std::size_t Sequence(const std::string& bytes, std::size_t i) {
    std::size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
    EXPECT_LT(end, bytes.size());
    EXPECT_EQ(bytes[i + 1], '[');
    const std::string params = bytes.substr(i + 2, end - i - 2);
    const char final = bytes[end];
    if (params == "?25" && (final == 'l' || final == 'h')) {
      cursorVisible_ = final == 'h';
      return end + 1;
    }
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= params.size() && !params.empty()) {
      std::size_t semicolon = params.find(';', start);
      if (semicolon == std::string::npos) semicolon = params.size();
      const std::string number = params.substr(start, semicolon - start);
      EXPECT_FALSE(number.empty()) << "empty parameter in " << params << final;
      numbers.push_back(number.empty() ? 0 : std::stoi(number));
      start = semicolon + 1;
    }
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    switch (final) {
      case 'H':
        EXPECT_EQ(numbers.size(), 2u);
        row_ = numbers[0] - 1;
        column_ = numbers[1] - 1;
        break;
      case 'J':
        EXPECT_EQ(params, "2");
        Clear();
        break;
      case 'm':
        for (int p : numbers) {
          if (p == 0) attr_ = 7;
          else if (p == 5) attr_ |= 0x80;
          else if (p >= 30 && p <= 37) attr_ = (attr_ & 0xF0) | kPc[p - 30];
          else if (p >= 90 && p <= 97) attr_ = (attr_ & 0xF0) | 8 | kPc[p - 90];
          else if (p >= 40 && p <= 47) attr_ = (attr_ & 0x8F) | (kPc[p - 40] << 4);
          else ADD_FAILURE() << "SGR " << p;
        }
        break;
      default:
        ADD_FAILURE() << "sequence " << params << final;
    }
    return end + 1;
  }

  std::map<std::string, int> glyphs_;  // first code wins: " " is 0 and 32, kept as 0
  std::array<std::pair<int, int>, kScreenColumns * kScreenRows> cells_;
  int column_ = 0, row_ = 0, attr_ = 7;
  bool cursorVisible_ = true;
};

class ScreenRendererTest : public ::testing::Test {
 protected:
  ScreenRendererTest() : screen(bytes.data()) {}
  void ExpectTerminalShowsScreen() {
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        const int ch = screen.Char(column, row) == 32 ? 0 : screen.Char(column, row);
        ASSERT_EQ(terminal.Cell(column, row), std::make_pair(ch, int{screen.Attr(column, row)}))
            << "column " << column << " row " << row;
      }
    }
  }
  std::array<std::uint8_t, kScreenBytes> bytes{};
  VideoMemory screen;
  ScreenRenderer renderer;
  TerminalModel terminal;
};

TEST(Cp437Test, EveryCodeIsOneDistinctPrintableGlyph) {
  std::map<std::string, int> seen;
  for (int code = 0; code < 256; ++code) {
    const std::string glyph = Cp437ToUtf8(static_cast<std::uint8_t>(code));
    ASSERT_FALSE(glyph.empty());
    EXPECT_GE(static_cast<unsigned char>(glyph[0]), 0x20) << code;
    EXPECT_NE(glyph[0], '\x7f') << code;
    if (code != 0) {
      EXPECT_TRUE(seen.emplace(glyph, code).second) << code << " repeats " << seen[glyph];
    }
  }
  EXPECT_STREQ(Cp437ToUtf8(0), " ");
  EXPECT_STREQ(Cp437ToUtf8(1), "\u263A");   // smiling face
  EXPECT_STREQ(Cp437ToUtf8(27), "\u2190");  // left arrow
  EXPECT_STREQ(Cp437ToUtf8(127), "\u2302");
  EXPECT_STREQ(Cp437ToUtf8('A'), "A");
  EXPECT_STREQ(Cp437ToUtf8(0x80), "\u00C7");
  EXPECT_STREQ(Cp437ToUtf8(0xB3), "\u2502");
  EXPECT_STREQ(Cp437ToUtf8(0xDB), "\u2588");
  EXPECT_STREQ(Cp437ToUtf8(0xE1), "\u00DF");
  EXPECT_STREQ(Cp437ToUtf8(0xFE), "\u25A0");
}

TEST_F(ScreenRendererTest, FirstRenderDrawsEverythingThenOnlyChanges) {
  std::mt19937 random(437);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  terminal.Feed(renderer.Render(screen, {17, 9}));
  ExpectTerminalShowsScreen();
  EXPECT_EQ(terminal.CursorColumn(), 17);
  EXPECT_EQ(terminal.CursorRow(), 9);
  EXPECT_TRUE(terminal.CursorVisible());

  EXPECT_EQ(renderer.Render(screen, {17, 9}), "");  // nothing changed: nothing sent

  screen.Put(0, 0, 'A', 0x1E);
  screen.Put(3, 0, 'B', 0x1E);    // a short gap
  screen.Put(40, 12, 0xDB, 0x8C); // blinking bright red
  screen.Put(79, 24, 1, 0x70);    // the last cell
  const std::string update = renderer.Render(screen, {1, 25});
  EXPECT_LT(update.size(), 120u);  // four cells, not the screen
  terminal.Feed(update);
  ExpectTerminalShowsScreen();
  EXPECT_EQ(terminal.CursorColumn(), 1);
  EXPECT_EQ(terminal.CursorRow(), 25);
}

TEST_F(ScreenRendererTest, CursorMoveAloneSendsOnlyThePosition) {
  for (std::size_t i = 0; i < kScreenBytes; i += 2) bytes[i] = ' ', bytes[i + 1] = 7;
  terminal.Feed(renderer.Render(screen, {1, 1}));
  EXPECT_EQ(renderer.Render(screen, {80, 24}), "\x1b[24;80H");
  EXPECT_EQ(renderer.Render(screen, {99, 0}), "\x1b[1;80H");  // kept on the screen
}

TEST_F(ScreenRendererTest, ColoursAsSgr) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"}, {0x1E, "\x1b[0;93;44m"}, {0x4F, "\x1b[0;97;41m"},
      {0x8C, "\x1b[0;5;91;40m"}, {0x30, "\x1b[0;30;46m"}, {0x61, "\x1b[0;34;43m"},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < kScreenBytes; i += 2) bytes[i] = 'x', bytes[i + 1] = c.attr;
    renderer.Invalidate();
    const std::string out = renderer.Render(screen, {1, 1});
    EXPECT_NE(out.find(c.sgr), std::string::npos) << int{c.attr};
    terminal.Feed(out);
    ExpectTerminalShowsScreen();
  }
}

TEST_F(ScreenRendererTest, InvalidateDrawsEverythingAgain) {
  for (std::size_t i = 0; i < kScreenBytes; i += 2) bytes[i] = 0xB0, bytes[i + 1] = 0x17;
  renderer.Render(screen, {1, 1});
  renderer.Invalidate();
  TerminalModel fresh;
  fresh.Feed(renderer.Render(screen, {1, 1}));
  EXPECT_EQ(fresh.Cell(79, 24), std::make_pair(0xB0, 0x17));
  EXPECT_EQ(fresh.Cell(0, 0), std::make_pair(0xB0, 0x17));
}

}  // namespace
}  // namespace platform
