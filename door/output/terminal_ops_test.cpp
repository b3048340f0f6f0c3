#include "door/output/terminal_ops.h"

#include <gtest/gtest.h>

#include "door/output/output_testing.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"

namespace portix {
namespace {

using namespace std::string_literals;
using testing::Emulation;
using testing::OutputTest;

class TerminalOpsTest : public OutputTest {};

TEST_F(TerminalOpsTest, ColourIsSentOnceAndOnlyWhenItChanges) {
  SetForeground(14);
  EXPECT_EQ(Sent(), "\x1B[1;33m");
  SetForeground(14);
  EXPECT_EQ(Sent(), "");
  SetBackground(1);
  EXPECT_EQ(Sent(), "\x1B[44m");
  SetLowIntensity();
  EXPECT_EQ(Sent(), "\x1B[0;33;44m");
  SetHighIntensity();
  EXPECT_EQ(Sent(), "\x1B[1m");
  EXPECT_EQ(CurrentAttr(), 0x1E);
  EXPECT_EQ(RemoteAttr(), 0x1E);
}

TEST_F(TerminalOpsTest, ForegroundFrom16OnBlinks) {
  SetBackground(2);
  SetForeground(20);
  EXPECT_EQ(CurrentAttr(), 0xA4);
}

TEST_F(TerminalOpsTest, BothColoursInOneChange) {
  SetColours(14, 1);
  EXPECT_EQ(Sent(), "\x1B[1;33;44m");
  // One reset where foreground and background one after the other send two.
  SetColours(7, 0);
  EXPECT_EQ(Sent(), "\x1B[0m");
  SetColours(0x13, 0x0A);  // 3 blinking, background 2 of its low bits
  EXPECT_EQ(CurrentAttr(), 0xA3);
  SetColours(0xA3 & 0x0F, 2);
  EXPECT_EQ(CurrentAttr(), 0x23);
}

TEST_F(TerminalOpsTest, AvatarColours) {
  SetEmulation(Emulation::Avatar);
  SetInsertMode(true);
  SetForeground(0x1F);  // 15, blinking
  EXPECT_EQ(Sent(), "\x16\x01\x0F\x16\x02");
  EXPECT_FALSE(InsertMode());
  SetCurrentAttr(0x0F);
  SetRemoteAttr(0x0F);
  SetForeground(0x1F);
  EXPECT_EQ(Sent(), "\x16\x02");
}

TEST_F(TerminalOpsTest, PlainCallerGetsNoColourButTheLocalScreenDoes) {
  SetEmulation(Emulation::Plain);
  SetForeground(12);
  SetBackground(1);
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(CurrentAttr(), 0x1C);
  EXPECT_EQ(RemoteAttr(), 0x07);
}

TEST_F(TerminalOpsTest, BeforeStartUpOnlyTheLocalScreenChanges) {
  Session().started = false;
  SetForeground(12);
  MoveCursor(10, 10);
  ClearToEol();
  ClearScreen();
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(CurrentAttr(), 0x0C);
}

struct MoveCase {
  Emulation emulation;
  int fromColumn, fromRow, column, row;
  std::string sent;
};

TEST_F(TerminalOpsTest, CursorMovesSendTheShortestFormForTheEmulation) {
  const MoveCase cases[] = {
      {Emulation::Ansi, 1, 1, 1, 2, "\x1B[2H"},
      {Emulation::Ansi, 10, 5, 10, 6, "\x1B[1B"},
      {Emulation::Ansi, 5, 5, 1, 1, "\x1B[H"},
      {Emulation::Ansi, 5, 1, 20, 1, "\x1B[15C"},
      {Emulation::Ansi, 5, 5, 5, 5, ""},
      {Emulation::Ansi, 5, 5, 90, 30, "\x1B[25;80H"},
      {Emulation::Ansi, 5, 5, 0, 0, "\x1B[H"},  // nothing left of column or row 1
      {Emulation::Avatar, 10, 5, 10, 6, "\x16\x04"},
      {Emulation::Avatar, 10, 5, 20, 7, "\x16\x08\x07\x14"s},
      {Emulation::Plain, 10, 5, 3, 7, "\r\n\r\n  "},
      {Emulation::Plain, 10, 5, 7, 2, "\b\b\b"},     // cannot go up
      {Emulation::Plain, 10, 5, 15, 5, "     "},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.emulation) << ": " << c.fromColumn << "," << c.fromRow << " -> "
                                      << c.column << "," << c.row);
    SetEmulation(c.emulation);
    Goto(c.fromColumn, c.fromRow);
    MoveCursor(c.column, c.row);
    EXPECT_EQ(Sent(), c.sent);
    const bool up = c.emulation == Emulation::Plain && c.row < c.fromRow;
    EXPECT_EQ(Cursor().column, std::clamp(c.column, 1, 80));
    EXPECT_EQ(Cursor().row, up ? c.fromRow : std::clamp(c.row, 1, 25));
  }
}

TEST_F(TerminalOpsTest, CursorMovesStayAboveTheStatusLine) {
  Session().exitInfo.setStatusPage(1);
  Goto(1, 1);
  MoveCursor(90, 30);
  EXPECT_EQ(Cursor().column, 80);
  EXPECT_EQ(Cursor().row, 23);
  EXPECT_EQ(Sent(), "\x1B[23;80H");
}

TEST_F(TerminalOpsTest, ClearScreenForEachEmulation) {
  const std::pair<Emulation, std::string> cases[] = {
      {Emulation::Ansi, ":\b \b\x1B[0;36m\x1B[2J\x1B[H"},
      {Emulation::Avatar, ":\b \b\x16\x01\x03\x0c"},
      {Emulation::Plain, ":\b \b\x16\x01\x03\x0c"},
  };
  for (const auto& [emulation, sent] : cases) {
    SetEmulation(emulation);
    SetCurrentAttr(0x1E);
    SetRemoteAttr(0x1E);
    Write("text\r\nmore");
    Sent();
    ClearScreen();
    EXPECT_EQ(Sent(), sent);
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Attr(1, 1), 3);
    EXPECT_EQ(CurrentAttr(), 3);
    EXPECT_EQ(RemoteAttr(), 3);
    EXPECT_EQ(Cursor().column, 1);
    EXPECT_EQ(Cursor().row, 1);
  }
}

TEST_F(TerminalOpsTest, ClearToEolForEachEmulation) {
  const std::pair<Emulation, std::string> cases[] = {
      {Emulation::Ansi, "\x1B[K"},
      {Emulation::Avatar, "\x16\x07"},
      {Emulation::Plain, "     "},
  };
  for (const auto& [emulation, sent] : cases) {
    SetEmulation(emulation);
    Goto(70, 3);
    Write("0123456789");
    Goto(75, 3);
    Sent();
    ClearToEol();
    EXPECT_EQ(Sent(), sent);
    EXPECT_EQ(Row(3).size(), 74u);
    EXPECT_EQ(Cursor().column, emulation == Emulation::Plain ? 80 : 75);
  }
}

TEST_F(TerminalOpsTest, RepeatOutUsesTheAvatarCodeFromThreeCopies) {
  SetEmulation(Emulation::Avatar);
  RepeatOut(196, 80);
  EXPECT_EQ(Sent(), "\x19\xC4\x50");
  EXPECT_EQ(Row(1), std::string(80, '\xC4'));
  RepeatOut(196, 2);
  EXPECT_EQ(Sent(), "\xC4\xC4");
  SetEmulation(Emulation::Ansi);
  RepeatOut('=', 5);
  EXPECT_EQ(Sent(), "=====");
  RepeatOut('=', 0);
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace portix
