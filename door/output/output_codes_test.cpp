#include "door/output/output_codes.h"

#include <gtest/gtest.h>

#include "door/output/output_hooks.h"
#include "door/output/output_testing.h"
#include "door/output/terminal_state.h"

namespace portix {
namespace {

using testing::Emulation;
using testing::OutputTest;

class OutputCodesTest : public OutputTest {};

struct ShownCase {
  const char* written;
  const char* shown;
};

TEST_F(OutputCodesTest, MalformedCodesAreShownAsWritten) {
  const ShownCase cases[] = {
      {"``", "`"},
      {"`5", "`5"},
      {"`:", "`:"},
      {"` x", "` x"},
      {"`a15 x", "`a15 x"},
      {"`a15`a14:", "`a15`a14:"},  // the second grave accent starts no code
      {"`ab:", "`ab:"},
      {"`zq", "`zq"},
      {"a``b", "a`b"},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.written);
    Goto(1, 1);
    Write("\x1B[K");
    Write(c.written);
    EXPECT_EQ(Row(1), c.shown);
    EXPECT_EQ(Sent(), std::string("\x1B[K") + c.shown);
    EXPECT_EQ(CurrentAttr(), 0x07);
  }
}

struct ColourCase {
  const char* written;
  std::uint8_t attr;
  const char* sent;
};

TEST_F(OutputCodesTest, ColourCodes) {
  const ColourCase cases[] = {
      {"`a30:", 0x1E, "\x1B[1;33;44m"},
      {"`A286:", 0x1E, "\x1B[1;33;44m"},  // a byte: 286 mod 256
      {"`f12:", 0x0C, "\x1B[1;31m"},
      {"`F20:", 0x84, "\x1B[5;31m"},
      {"`b1:", 0x17, "\x1B[44m"},
      {"`h:", 0x0F, "\x1B[1m"},
      {"`a15:`l:", 0x07, "\x1B[1m\x1B[0m"},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.written);
    SetCurrentAttr(7);
    SetRemoteAttr(7);
    Write(c.written);
    EXPECT_EQ(CurrentAttr(), c.attr);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(Row(1), "");
  }
}

TEST_F(OutputCodesTest, ColourCodeAChangesNothingForAPlainCaller) {
  SetEmulation(Emulation::Plain);
  Write("`a12:x");
  EXPECT_EQ(Attr(1, 1), 0x07);
  EXPECT_EQ(Sent(), "x");
  Write("`f12:y");  // the other colour codes still colour the local screen
  EXPECT_EQ(Attr(2, 1), 0x0C);
  EXPECT_EQ(Sent(), "y");
}

TEST_F(OutputCodesTest, ACodeSplitAcrossWritesIsCollected) {
  Write("x`a1");
  EXPECT_EQ(Sent(), "x");
  Write("5:y");
  EXPECT_EQ(Attr(2, 1), 0x0F);
  EXPECT_EQ(Sent(), "\x1B[1my");
}

TEST_F(OutputCodesTest, OnlyTheFirstEightCharactersOfALongCodeCount) {
  Write("`d65,0003:");  // eight characters: three copies
  EXPECT_EQ(Row(1), "AAA");
  Write("`d66,00003:");  // nine: "d66,0000", no copies
  EXPECT_EQ(Row(1), "AAA");
  EXPECT_EQ(Sent(), "AAA");
}

struct MoveCase {
  const char* written;
  int column, row;
};

TEST_F(OutputCodesTest, CursorCodes) {
  const MoveCase cases[] = {
      {"`x-100:", 1, 10},  {"`x+5:", 25, 10},   {"`x7:", 7, 10},     {"`y3:", 20, 3},
      {"`y+30:", 20, 25},  {"`g+2,-1:", 22, 9}, {"`g5,6:", 5, 6},    {"`g-30,+1:", 1, 11},
      {"`g5:", 20, 10},    // no comma: nothing
      {"`x0:", 1, 10},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.written);
    Goto(20, 10);
    Write(c.written);
    EXPECT_EQ(Cursor().column, c.column);
    EXPECT_EQ(Cursor().row, c.row);
  }
}

TEST_F(OutputCodesTest, ClearAndRepeatCodes) {
  Write("hello world");
  Goto(6, 1);
  Write("`e:");
  EXPECT_EQ(Row(1), "hello");
  Write("`d196,3:");
  EXPECT_EQ(Row(1), "hello\xC4\xC4\xC4");
  Write("`s:");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Sent(), "hello world\x1B[K\xC4\xC4\xC4:\b \b\x1B[0;36m\x1B[2J\x1B[H");
}

TEST_F(OutputCodesTest, CentringPlacesTheLineInTheMiddle) {
  Goto(1, 4);
  Write("`c:`a14:12345678901234567890");
  EXPECT_EQ(Char(31, 4), '1');
  EXPECT_EQ(Char(50, 4), '0');
  Goto(1, 5);
  Write("`C:" + std::string(81, 'x'));
  EXPECT_EQ(Char(1, 5), 'x');

  EXPECT_EQ(CentringColumn("`c:abcd\r\nlonger text"), 39);
  EXPECT_EQ(CentringColumn("`c:``a`f15:b`d196,5:c"), 40);  // codes and grave accents do not count
  EXPECT_EQ(CentringColumn(""), 41);
}

TEST_F(OutputCodesTest, ArbitraryBytesLeaveTheScreensConsistent) {
  // A fixed pseudo-random stream, through every emulation, then a sentinel.
  // The control codes that wait take Enter and no time here, and the
  // hang-up pair (Ctrl+K X) is left out: the line must stay up.
  const OutputHooks saved = Hooks();
  Hooks().getKey = [] { return std::uint8_t{13}; };
  Hooks().delayWithKeys = [](std::uint32_t) {};
  std::uint32_t seed = 12345;
  char previous = 0;
  auto next = [&seed, &previous] {
    seed = seed * 1103515245u + 12345u;
    char ch = static_cast<char>(seed >> 16);
    if (previous == kCtrlK && (ch == 'X' || ch == 'x')) ch = '.';
    return previous = ch;
  };
  for (Emulation emulation : {Emulation::Ansi, Emulation::Avatar, Emulation::Plain}) {
    SetEmulation(emulation);
    for (int piece = 0; piece < 400; ++piece) {
      std::string text;
      for (int i = 0; i < 97; ++i) text += next();
      Write(text);
      Sent();  // a caller who reads, or the line would fill up and wait
      const platform::CursorPosition at = Cursor();
      ASSERT_GE(at.column, 1);
      ASSERT_LE(at.column, 80);
      ASSERT_GE(at.row, 1);
      ASSERT_LE(at.row, 25);
    }
  }
  // Whatever was open ends: a long run of blanks completes any collection.
  SetEmulation(Emulation::Ansi);
  Write(std::string(300, ' '));
  Write("\x1B[0m\x16\x07\x0c" "SENTINEL");
  EXPECT_EQ(Row(1), "SENTINEL");
  EXPECT_EQ(Attr(1, 1), 3);
  Hooks() = saved;
}

}  // namespace
}  // namespace portix
