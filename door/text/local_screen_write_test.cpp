#include "door/text/local_screen_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace portix {
namespace {

constexpr std::uint8_t kOldAttr = 0x07;
constexpr std::uint8_t kNewAttr = 0x1E;

class FastWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetLocalConsole();
    for (int row = 0; row < platform::kScreenRows; ++row) {
      for (int column = 0; column < platform::kScreenColumns; ++column) screen().Put(column, row, '.', kOldAttr);
    }
    platform::SetLocalTextAttr(kNewAttr);
    platform::LocalGoto(10, 10);
  }
  static platform::VideoMemory& screen() { return platform::VideoMemory::Screen(); }

  // The characters of a row, and how many of its cells carry the new attribute.
  static std::string RowText(int row) {
    std::string text;
    for (int column = 0; column < platform::kScreenColumns; ++column) text += static_cast<char>(screen().Char(column, row));
    return text;
  }
  static int NewAttrCells() {
    int count = 0;
    for (int row = 0; row < platform::kScreenRows; ++row) {
      for (int column = 0; column < platform::kScreenColumns; ++column) count += screen().Attr(column, row) == kNewAttr;
    }
    return count;
  }
};

TEST_F(FastWriteTest, CutsTheTextAtTheRowsEnd) {
  FastWrite(75, 0, "ABCDEFGH");
  EXPECT_EQ(RowText(0), std::string(75, '.') + "ABCDE");
  EXPECT_EQ(RowText(1), std::string(80, '.'));  // no wrap
  EXPECT_EQ(NewAttrCells(), 5);
}

TEST_F(FastWriteTest, WritesTheBottomRowWithoutScrolling) {
  FastWrite(0, 24, std::string(100, '\xDB'));
  EXPECT_EQ(RowText(24), std::string(80, '\xDB'));
  EXPECT_EQ(RowText(23), std::string(80, '.'));
  EXPECT_EQ(NewAttrCells(), 80);
}

TEST_F(FastWriteTest, LeavesCursorAndAttributeAlone) {
  FastWrite(3, 12, "status");
  EXPECT_EQ(RowText(12).substr(0, 10), "...status.");
  EXPECT_EQ(platform::LocalCursor().column, 10);
  EXPECT_EQ(platform::LocalCursor().row, 10);
  EXPECT_EQ(platform::LocalTextAttr(), kNewAttr);
}

TEST_F(FastWriteTest, ColumnPastTheRowWritesNothing) {
  FastWrite(80, 5, "x");
  FastWrite(10, 5, "");
  EXPECT_EQ(NewAttrCells(), 0);
}

TEST(FastWriteDeathTest, RowOutsideTheScreenIsARunTimeError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FastWrite(0, 25, "x"), testing::ExitedWithCode(255), "");
  EXPECT_EXIT(FastWrite(0, -1, "x"), testing::ExitedWithCode(255), "");
}

TEST(TextUnitStartup, StartsOnBiosOutputWithoutMultitasker) {
  SetDirectVideo(true);
  EXPECT_TRUE(DirectVideo());
  TextUnitStartup();
  EXPECT_FALSE(DirectVideo());
  EXPECT_FALSE(DesqviewPresent());
}

}  // namespace
}  // namespace portix
