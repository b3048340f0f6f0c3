#include "door/output/avatar_filter.h"

#include <gtest/gtest.h>

#include "door/output/output_testing.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"

namespace portix {
namespace {

using namespace std::string_literals;
using testing::OutputTest;

class AvatarFilterTest : public OutputTest {
 protected:
  // Fills rows 1..3 with a recognisable text.
  void FillRows() {
    Write("abcdefghij\r\nklmnopqrst\r\nuvwxyz0123");
    Sent();
  }
};

TEST_F(AvatarFilterTest, CtrlLClearsBothScreensToColour3) {
  FillRows();
  SetCurrentAttr(0x1F);
  SetInsertMode(true);
  Write("\x0c");
  EXPECT_EQ(Sent(), "\x16\x01\x03\x0c");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Attr(1, 1), 3);
  EXPECT_EQ(CurrentAttr(), 3);
  EXPECT_EQ(RemoteAttr(), 3);
  EXPECT_FALSE(InsertMode());
  EXPECT_EQ(Cursor().column, 1);
  EXPECT_EQ(Cursor().row, 1);
}

struct CommandCase {
  std::string sequence;
  int column, row;               // cursor before and ...
  int columnAfter, rowAfter;     // ... after
};

TEST_F(AvatarFilterTest, CursorCommandsMoveLocallyAndAreForwarded) {
  const CommandCase cases[] = {
      {"\x16\x03"s, 10, 5, 10, 4},  {"\x16\x04"s, 10, 5, 10, 6},   {"\x16\x05"s, 10, 5, 9, 5},
      {"\x16\x06"s, 10, 5, 11, 5},  {"\x16\x08\x0c\x28"s, 1, 1, 40, 12},
      {"\x16\x03"s, 10, 1, 10, 1},  // not past the window
      {"\x16\x08\x1E\x28"s, 3, 3, 3, 3},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.sequence));
    Goto(c.column, c.row);
    SetInsertMode(true);
    Write(c.sequence);
    EXPECT_EQ(Sent(), c.sequence);
    EXPECT_EQ(Cursor().column, c.columnAfter);
    EXPECT_EQ(Cursor().row, c.rowAfter);
    EXPECT_FALSE(InsertMode());
  }
}

TEST_F(AvatarFilterTest, ColourCommandsSetBothAttributes) {
  Write("\x16\x01\x9E" "A\x16\x02" "B");
  EXPECT_EQ(Sent(), "\x16\x01\x9E" "A\x16\x02" "B");
  EXPECT_EQ(Attr(1, 1), 0x1E);  // blink is not part of ^V ^A
  EXPECT_EQ(Attr(2, 1), 0x9E);
  EXPECT_EQ(RemoteAttr(), 0x9E);
}

TEST_F(AvatarFilterTest, NoCommandAfterCtrlVPassesBothCharacters) {
  Write("\x16" "A");
  EXPECT_EQ(Sent(), "\x16" "A");
  EXPECT_EQ(Row(1), "\x16" "A");
  Write("\x16\x0f\x16\xff" "x");
  EXPECT_EQ(Row(1), "\x16" "A\x16\x0f\x16\xff" "x");
}

TEST_F(AvatarFilterTest, ACommandSplitAcrossWritesIsCollected) {
  Write("\x16");
  Write("\x08\x05");
  EXPECT_EQ(Sent(), "");
  Write("\x07" "Z");
  EXPECT_EQ(Sent(), "\x16\x08\x05\x07" "Z");
  EXPECT_EQ(Char(7, 5), 'Z');
}

TEST_F(AvatarFilterTest, InsertModePushesTheLineUntilAnotherCommand) {
  FillRows();
  Goto(4, 1);
  Write("\x16\x09" "XY");
  EXPECT_EQ(Row(1), "abcXYdefghij");
  Write("\x16\x07");  // clear to end of line, and insert mode ends
  EXPECT_EQ(Row(1), "abcXY");
  Write("Q");
  EXPECT_EQ(Row(1), "abcXYQ");
  EXPECT_FALSE(InsertMode());
}

TEST_F(AvatarFilterTest, DeleteCharacterPullsTheLineLeft) {
  FillRows();
  SetRemoteAttr(0x1F);
  Goto(3, 2);
  Write("\x16\x0e");
  EXPECT_EQ(Row(2), "klnopqrst");
  EXPECT_EQ(Attr(80, 2), 0x1F);
  EXPECT_EQ(Cursor().column, 3);
}

TEST_F(AvatarFilterTest, ClearAreaIsCutAtColumn80AndForwardedAsReceived) {
  Goto(75, 2);
  const std::string sequence = "\x16\x0c\x1F\x03\x0a"s;
  Write(sequence);
  EXPECT_EQ(Sent(), sequence);
  for (int row = 1; row <= 5; ++row) {
    for (int column = 70; column <= 80; ++column) {
      const bool inArea = row >= 2 && row <= 4 && column >= 75;
      EXPECT_EQ(Attr(column, row), inArea ? 0x1F : 0x07) << column << "," << row;
    }
  }
  EXPECT_EQ(Cursor().column, 75);
  EXPECT_EQ(CurrentAttr(), 0x1F);
}

TEST_F(AvatarFilterTest, FillAreaIsCutAtTheLastUsableRow) {
  Session().exitInfo.setStatusPage(1);  // status line on rows 24 and 25
  Goto(1, 22);
  Write("\x16\x0d\x4E*\x05\x02"s);
  EXPECT_EQ(Row(22), "**");
  EXPECT_EQ(Row(23), "**");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Attr(2, 23), 0x4E);
  EXPECT_EQ(RemoteAttr(), 0x4E);
}

TEST_F(AvatarFilterTest, ScrollAreaMovesOnlyTheAreaAndRestoresTheCursor) {
  FillRows();
  Goto(30, 10);
  // Up one line in rows 1..3, columns 2..4.
  Write("\x16\x0a\x01\x01\x02\x03\x04"s);
  EXPECT_EQ(Row(1), "almnefghij");
  EXPECT_EQ(Row(2), "kvwxopqrst");
  EXPECT_EQ(Row(3), "u   yz0123");
  EXPECT_EQ(Cursor().column, 30);
  EXPECT_EQ(Cursor().row, 10);
  // Down two lines in rows 1..3, columns 1..2.
  Write("\x16\x0b\x02\x01\x01\x03\x02"s);
  EXPECT_EQ(Row(1), "  mnefghij");
  EXPECT_EQ(Row(2), "  wxopqrst");
  EXPECT_EQ(Row(3), "al  yz0123");
  // n = 0 clears the area.
  Write("\x16\x0a\x00\x02\x05\x02\x06"s);
  EXPECT_EQ(Row(2), "  wx  qrst");
}

TEST_F(AvatarFilterTest, CtrlYRepeatsLocallyAndForwardsThreeBytes) {
  Write("\x19\xC4\x05" "x");
  EXPECT_EQ(Sent(), "\x19\xC4\x05" "x");
  EXPECT_EQ(Row(1), "\xC4\xC4\xC4\xC4\xC4" "x");
}

TEST_F(AvatarFilterTest, PatternRepeatRunsThroughTheWholeOutputPath) {
  // "ab`f14:" three times: the grave-accent code in the pattern is performed.
  Write("\x16\x19\x07" "ab`f14:" "\x03" "!");
  EXPECT_EQ(Row(1), "ababab!");
  EXPECT_EQ(Attr(1, 1), 0x07);
  EXPECT_EQ(Attr(3, 1), 0x0E);
  // The caller gets the expansion, not the sequence.
  EXPECT_EQ(Sent(), "ab\x1B[1;33mab" "ab!");
}

TEST_F(AvatarFilterTest, APatternTooLongToCollectIsForwardedAndTheRestIsText) {
  // A length of 252 cannot be collected.
  Write("\x16\x19\xFC" "abc");
  EXPECT_EQ(Sent(), "\x16\x19\xFC" "abc");
  EXPECT_EQ(Row(1), "abc");
}

TEST_F(AvatarFilterTest, PatternsInsidePatternsShowTheSameOnBothScreens) {
  // A pattern inside a pattern is expanded too, so the caller gets text only.
  Write("\x16\x19\x05" "\x16\x19\x01" "x" "\x02" "\x02" "!");
  EXPECT_EQ(Sent(), "xxxx!");
  EXPECT_EQ(Row(1), "xxxx!");
  // One level deeper the pattern is dropped whole, on both screens: the
  // expansion stays bounded.
  const std::string inner = "\x16\x19\x01" "y" "\x03"s;
  const std::string middle = "\x16\x19\x06" "m" + inner + "\x02";
  Goto(1, 2);
  Sent();
  Write("\x16\x19\x0A" + middle + "\x02" "!");
  EXPECT_EQ(Sent(), "mmmm!");
  EXPECT_EQ(Row(2), "mmmm!");
}

TEST_F(AvatarFilterTest, APatternBegunDeepInsideAnExpansionStaysTooDeep) {
  // The inner pattern's expansion ends with the start of a third pattern
  // ("^V ^Y"), which the middle pattern's last bytes complete (length 1, "Z",
  // 5 times) once the inner expansion is over. It began two levels deep, so
  // it is dropped whole: otherwise each expansion could start the next and a
  // few bytes would make megabytes.
  const std::string inner = "" "X" ""s;
  const std::string middle = inner + "" "Z" ""s;
  Write("" + std::string(1, static_cast<char>(middle.size())) + middle + "" "after");
  EXPECT_EQ(Sent(), "Xafter");
  EXPECT_EQ(Row(1), "Xafter");
}

}  // namespace
}  // namespace portix
