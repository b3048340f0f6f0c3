#include "door/output/screen_area.h"

#include <gtest/gtest.h>

#include "door/output/output_hooks.h"
#include "door/output/output_testing.h"
#include "door/output/terminal_ops.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"

namespace portix {
namespace {

using testing::OutputTest;

int statusRequest = -1;

class ScreenAreaTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    saved_ = Hooks();
    statusRequest = -1;
    Hooks().showStatusPage = [](int request) { statusRequest = request; };
  }
  void TearDown() override {
    Hooks() = saved_;
    OutputTest::TearDown();
  }

 private:
  OutputHooks saved_;
};

TEST_F(ScreenAreaTest, AWholeScreenComesBackWithCursorColourAndStatusLine) {
  Session().exitInfo.setStatusPage(2);
  Write("\x1B[1;33;44mfirst line\r\n\x1B[0;31msecond");
  Goto(7, 2);
  const std::uint8_t remote = RemoteAttr();
  SavedScreenArea area = SaveScreenArea(1, 1, 80, 25);
  ASSERT_EQ(area.cells.size(), 80u * 25 * 2);
  EXPECT_EQ(area.cursorColumn, 7);
  EXPECT_EQ(area.cursorRow, 2);
  EXPECT_EQ(area.remoteAttr, remote);
  EXPECT_EQ(area.statusPage, 2);

  ClearScreen();
  Write("something else");
  Sent();
  RestoreScreenArea(std::move(area));
  EXPECT_EQ(Row(1), "first line");
  EXPECT_EQ(Row(2), "second");
  EXPECT_EQ(Attr(1, 1), 0x1E);
  EXPECT_EQ(Attr(1, 2), 0x04);
  EXPECT_EQ(Cursor().column, 7);
  EXPECT_EQ(Cursor().row, 2);
  EXPECT_EQ(CurrentAttr(), remote);
  EXPECT_EQ(RemoteAttr(), remote);
  EXPECT_EQ(statusRequest, 12);
  EXPECT_EQ(Sent(), "");  // the caller's screen was never touched
}

TEST_F(ScreenAreaTest, APartOfTheScreenComesBackInPlaceWithoutAStatusRedraw) {
  Write("abcdefgh\r\nijklmnop\r\nqrstuvwx");
  SavedScreenArea area = SaveScreenArea(3, 2, 4, 2);
  EXPECT_EQ(area.cells[0], 'k');
  Write("\x1B[2J");
  RestoreScreenArea(std::move(area));
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "  klmn");
  EXPECT_EQ(Row(3), "  stuv");
  EXPECT_EQ(statusRequest, -1);
}

TEST_F(ScreenAreaTest, AreasOfAnySizeComeBackWhole) {
  // Widths and heights beyond a byte's range, as far off the screen as they go.
  Write("first row\r\nsecond row");
  SavedScreenArea area = SaveScreenArea(1, 1, 300, 260);
  Write("\x1B[2J");
  RestoreScreenArea(std::move(area));
  EXPECT_EQ(Row(1), "first row");
  EXPECT_EQ(Row(2), "second row");
}

TEST_F(ScreenAreaTest, CellsOffTheScreenAreNeitherReadNorWritten) {
  Goto(79, 25);
  Write("Z");
  SavedScreenArea area = SaveScreenArea(79, 24, 10, 10);
  EXPECT_EQ(area.cells[(10 + 0) * 2], 'Z');
  EXPECT_EQ(area.cells[(10 + 2) * 2], ' ');  // column 81 of the screen
  Write("\x1B[2J");
  RestoreScreenArea(std::move(area));
  EXPECT_EQ(Char(79, 25), 'Z');
  EXPECT_EQ(Row(24), "");
}

}  // namespace
}  // namespace portix
