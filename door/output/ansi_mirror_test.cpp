#include "door/output/ansi_mirror.h"

#include <gtest/gtest.h>

#include <vector>

#include "door/output/mirror_testing.h"
#include "door/output/output_testing.h"
#include "door/output/terminal_state.h"
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace portix {
namespace {

using testing::OutputTest;

class AnsiMirrorTest : public OutputTest {};

struct CursorCase {
  const char* text;
  int startColumn, startRow;
  int column, row;
};

TEST_F(AnsiMirrorTest, CursorSequencesMoveTheLocalCursorInsideTheWindow) {
  const CursorCase cases[] = {
      {"\x1B[5;10H", 1, 1, 10, 5},
      {"\x1B[H", 30, 12, 1, 1},
      {"\x1B[;5H", 30, 12, 5, 1},
      {"\x1B[7f", 30, 12, 1, 7},
      {"\x1B[3A", 10, 2, 10, 2},    // would leave the screen
      {"\x1B[3A", 10, 5, 10, 2},
      {"\x1B[A", 10, 5, 10, 4},     // no parameter: one
      {"\x1B[3B", 10, 25, 10, 25},  // outside the window
      {"\x1B[255B", 10, 1, 10, 1},
      {"\x1B[4C", 76, 3, 80, 3},
      {"\x1B[5C", 76, 3, 76, 3},
      {"\x1B[9D", 10, 3, 1, 3},
      {"\x1B[10D", 10, 3, 10, 3},
      {"\x1B[200;200H", 4, 4, 4, 4},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    Goto(c.startColumn, c.startRow);
    Write(c.text);
    EXPECT_EQ(Cursor().column, c.column);
    EXPECT_EQ(Cursor().row, c.row);
    EXPECT_EQ(Row(c.row), "");  // nothing of the sequence is drawn
  }
}

TEST_F(AnsiMirrorTest, SequencesReachTheCallerUnchanged) {
  Write("\x1B[2J\x1B[1;33;44mHi\x1B[0m");
  EXPECT_EQ(Sent(), "\x1B[2J\x1B[1;33;44mHi\x1B[0m");
}

struct ColourCase {
  std::uint8_t before;
  const char* text;
  std::uint8_t after;
};

TEST_F(AnsiMirrorTest, ColourParametersChangeCurrentAndRemoteAttr) {
  const ColourCase cases[] = {
      {0x9C, "\x1B[0m", 0x07},   {0x07, "\x1B[1m", 0x0F},    {0x0F, "\x1B[2m", 0x07},
      {0x9C, "\x1B[4m", 0x11},   {0x07, "\x1B[5m", 0x87},    {0x9C, "\x1B[7m", 0x70},
      {0x9C, "\x1B[8m", 0x00},   {0x1F, "\x1B[22m", 0x17},   {0x9C, "\x1B[24m", 0x17},
      {0x9C, "\x1B[27m", 0x07},  {0x8F, "\x1B[31m", 0x8C},   {0x08, "\x1B[36m", 0x0B},
      {0x8F, "\x1B[41m", 0xCF},  {0x07, "\x1B[46m", 0x37},   {0x07, "\x1B[m", 0x07},
      {0x07, "\x1B[0;1;33;44m", 0x1E},                       {0x1E, "\x1B[5m", 0x9E},
      {0x07, "\x1B[99;3m", 0x07},  // unknown parameters change nothing
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    SetCurrentAttr(c.before);
    SetRemoteAttr(c.before);
    Write(c.text);
    EXPECT_EQ(CurrentAttr(), c.after);
    EXPECT_EQ(RemoteAttr(), c.after);
  }
}

TEST_F(AnsiMirrorTest, BlinkOffTakesTheCallersForegroundFromBeforeTheSequence) {
  SetCurrentAttr(0x1E);
  SetRemoteAttr(0x0C);
  Write("\x1B[25m");
  EXPECT_EQ(CurrentAttr(), 0x1C);
  EXPECT_EQ(RemoteAttr(), 0x1C);
}

TEST_F(AnsiMirrorTest, TextIsDrawnInTheColourTheSequencesSet) {
  Write("\x1B[1;31mR\x1B[0;44mB");
  EXPECT_EQ(Row(1), "RB");
  EXPECT_EQ(Attr(1, 1), 0x0C);
  EXPECT_EQ(Attr(2, 1), 0x17);
}

TEST_F(AnsiMirrorTest, ClearLinesAndSavedCursor) {
  Write("one\r\ntwo\r\nthree");
  Goto(1, 2);
  Write("\x1B[L");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "two");
  Write("\x1B[2M");
  EXPECT_EQ(Row(2), "three");
  Goto(3, 1);
  Write("\x1B[K");
  EXPECT_EQ(Row(1), "on");

  Goto(20, 10);
  Write("\x1B[sabc\r\n\x1B[u");
  EXPECT_EQ(Cursor().column, 20);
  EXPECT_EQ(Cursor().row, 10);

  Write("\x1B[2J");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "");
  EXPECT_EQ(Cursor().column, 1);
  EXPECT_EQ(Cursor().row, 1);
  Write("\x1B[1J");  // only 2 clears
}

TEST_F(AnsiMirrorTest, ASequenceSplitAcrossWritesStillWorks) {
  Write("\x1B");
  Write("[1");
  Write("2;4");
  Write("0HX");
  EXPECT_EQ(Char(40, 12), 'X');
}

TEST_F(AnsiMirrorTest, WithoutABracketThePreviousParametersStay) {
  Write("\x1B[5;10H");
  Goto(1, 1);
  Write("\x1BH");
  EXPECT_EQ(Cursor().column, 10);
  EXPECT_EQ(Cursor().row, 5);
}

struct MalformedCase {
  const char* text;
  const char* row1;
};

TEST_F(AnsiMirrorTest, MalformedSequencesEndAndTheRestIsDrawn) {
  const MalformedCase cases[] = {
      {"\x1B[300mX", "mX"},         // the third digit would pass 255
      {"\x1B[999;1HX", ";1HX"},
      {"\x1B[?300hX", "hX"},        // and in a private sequence
      {"\x1B[1\x1B[0mX", "X"},      // ESC inside a sequence starts a new one
      {"\x1Bz\x1B[6nX", "X"},       // commands without a local effect
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    Write("\x1B[2J");
    Write(c.text);
    EXPECT_EQ(Row(1), c.row1);
  }
}

TEST_F(AnsiMirrorTest, PrivateSequencesDoNothingLocally) {
  const MalformedCase cases[] = {
      {"\x1B[?7hA\x1B[?25lB\x1B[?33hC\x1B[?1;2cD", "ABCD"},
      {"\x1B[=255hA\x1B[>0cB\x1B[<1mC", "ABC"},
      {"\x1B[?25\x1B[5CX", "     X"},  // ESC starts a new sequence, not private
      {"A\x1B=B\x1B>C", "ABC"},        // without "[": keypad modes, whole sequences
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    Write("\x1B[2J");
    Write(c.text);
    EXPECT_EQ(Row(1), c.row1);
    EXPECT_EQ(Attr(static_cast<int>(std::string(c.row1).size()), 1), 0x07);
  }
}

TEST_F(AnsiMirrorTest, ParametersPastTheHundredthAreIgnored) {
  std::string text = "\x1B[";
  for (int i = 0; i < 150; ++i) text += "1;";
  text += "31mX\x1B[0mY";
  Write(text);
  EXPECT_EQ(Row(1), "XY");
  EXPECT_EQ(Attr(1, 1), 0x0F);  // intensity from the first 100; the 151st (31) is lost
  EXPECT_EQ(Attr(2, 1), 0x07);
}

// The local screen and everything the mirror changes, after some text.
struct MirrorSnapshot {
  std::vector<std::uint8_t> screen;
  int column, row;
  std::uint8_t currentAttr, remoteAttr;
  bool operator==(const MirrorSnapshot&) const = default;
};

MirrorSnapshot Snapshot() {
  const auto bytes = platform::VideoMemory::Screen().Bytes();
  const platform::CursorPosition at = platform::LocalCursor();
  return {{bytes.begin(), bytes.end()}, at.column, at.row, CurrentAttr(), RemoteAttr()};
}

using testing::MirrorWay;

MirrorSnapshot Mirrored(std::string_view text, bool insertMode, MirrorWay way) {
  ResetAnsiMirror();
  platform::ResetLocalConsole();
  platform::LocalClearWindow();
  platform::LocalGoto(70, 20);
  SetRemoteAttr(0x0C);
  SetInsertMode(insertMode);
  EXPECT_EQ(testing::DrawThroughMirror(way, text), "");
  SetInsertMode(false);
  return Snapshot();
}

TEST_F(AnsiMirrorTest, TextMirroredWholeShowsAsMirroredCharacterByCharacter) {
  const std::string pieces[] = {
      "\x1B[", "2J", "\x1B[0;1;33;44m", "\x1B[5;10H", "\x1B[3A", "\x1B[B", "\x1B[10C", "\x1B[2D", "\x1B[K",
      "\x1B[2L", "\x1B[M", "\x1Bs", "\x1B[u", "\x1B[300m", "\x1B[?25l", "\x1B" "5m", "\x1B[25m", ";", "12",
      std::string(80, 'x'), std::string(79, 'y'), "abc", "\r\n", "\r", "\n", "\b", "\a", "\x03", "\xB0\xDB",
      "\x1B[24;80H", "\x1B[25;1H", "\x1B[1;80H", std::string(300, 'w'), "[", "m", "`", "\x01",
      "\x1B[2555m", "\x1B[;5m", "\x1B[5;m", "\x1B[1`", "\x1B[1[2m", "\x1B[0;1;2;3;4;5;7;8;22;24;25;27;30;31;40;41;47m",
      "\x1B[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;1H", "\x1B[;;;;;;;;;;;;;;;;;;;;;5m", "\r\n\r\n\r\n\r\n\r\n",
  };
  unsigned choice = 7;
  for (int text = 0; text < 400; ++text) {
    std::string input;
    for (int piece = 0; piece < 10; ++piece) {
      choice = choice * 1103515245 + 12345;
      input += pieces[(choice >> 16) % std::size(pieces)];
    }
    const bool insertMode = text % 5 == 0;
    SCOPED_TRACE(::testing::PrintToString(input));
    const MirrorSnapshot single = Mirrored(input, insertMode, MirrorWay::CharacterByCharacter);
    EXPECT_TRUE(Mirrored(input, insertMode, MirrorWay::Whole) == single);
    EXPECT_TRUE(Mirrored(input, insertMode, MirrorWay::UpToEachWrap) == single);
    EXPECT_TRUE(Mirrored(input, insertMode, MirrorWay::UpToEachWrapOrStop) == single);
  }
}

// The mirror keeps the plain sequences it has read; one met again must do
// what reading it does, whatever came between.
TEST_F(AnsiMirrorTest, SequencesMetAgainDoWhatReadingThemDoes) {
  const std::string text(20, 't');
  const std::string inputs[] = {
      // 25 takes the caller's foreground as it is each time.
      "\x1B[0;25m" + text + "\x1B[1;31m" + text + "\x1B[0;25m" + text + "\x1B[44;36m" + text + "\x1B[0;25m" + text,
      // Parameters without digits, and after a longer sequence.
      "\x1B[1;;5m" + text + "\x1B[1;2;3;4;5;6;7;8;9;10;11;12m" + text + "\x1B[1;;5m" + text + "\x1B" "7m" + text,
      // Positions, and a sequence read again after one read in pieces.
      "\x1B[3;7H" + text + "\x1B[1;1H" + text + "\x1B[3;7H" + text + "\x1B[3;7H\x1B[;4H" + text,
      "\x1B[0;1;33;44m" + text + "\x1B[0;1;33;44mx\x1B[0;1;33;4",
      // A known one after a sequence of many parameters clears them all.
      "\x1B[0m" + text + "\x1B[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;31m" + text + "\x1B[0m" + text +
          "\x1B" + std::string(18, ';') + "m" + text,
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(::testing::PrintToString(input));
    const MirrorSnapshot single = Mirrored(input, false, MirrorWay::CharacterByCharacter);
    EXPECT_TRUE(Mirrored(input, false, MirrorWay::Whole) == single);
    EXPECT_TRUE(Mirrored(input, false, MirrorWay::UpToEachWrapOrStop) == single);
  }
}

TEST_F(AnsiMirrorTest, DrawingStopsWhereAFullRowMeetsAControlCharacter) {
  struct StopCase {
    std::string text;
    std::size_t drawn;
  };
  const std::string row(80, '-');
  const StopCase cases[] = {
      {row + "\x1B[0m", 80},
      {row + "abc\r\n", 85},               // the row filled, then more text
      {std::string(79, '-') + "\x03\r", 80},  // a glyph below 32 filled it
      {"\x1B[3;80HX\x1B[0m", 8},
      {"\x1B[25;80HX\r\n", 11},            // the window scrolled: no row to give
      {row, 80},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    ResetAnsiMirror();
    Goto(1, 1);
    EXPECT_EQ(AnsiMirrorUpToWrap(c.text), c.drawn);
    platform::TakeLocalWrap();
  }
}

TEST_F(AnsiMirrorTest, DrawingStopsBeforeACharacterAStageTakes) {
  std::array<bool, 256> stopBefore{};
  stopBefore['`'] = true;
  stopBefore[11] = true;  // Ctrl+K
  struct StopCase {
    std::string text;
    std::size_t drawn;
  };
  const StopCase cases[] = {
      {"ab\x1B[0;1m`a14:", 8},
      {"\x1B[1`a14:m", 3},  // the grave inside a sequence is still the stage's
      {"\x1B[1;2\x0B]", 5},
      {"\x1B[33mtext", 9},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    ResetAnsiMirror();
    Goto(1, 1);
    EXPECT_EQ(AnsiMirrorUpToWrap(c.text, stopBefore), c.drawn);
  }
}

}  // namespace
}  // namespace portix
