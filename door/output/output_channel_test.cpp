#include "door/output/output_channel.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "door/output/ansi_mirror.h"
#include "door/output/output_hooks.h"
#include "door/output/output_testing.h"
#include "door/output/terminal_state.h"

namespace portix {
namespace {

using testing::OutputTest;

// Keys for line input, handed out one by one.
std::vector<std::uint8_t> scriptedKeys;
std::size_t nextKey = 0;
std::uint8_t ScriptedKey() { return nextKey < scriptedKeys.size() ? scriptedKeys[nextKey++] : 13; }

int skipAfter = 0;  // characters the stop-key hook lets through

class OutputChannelTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    savedHooks_ = Hooks();
  }
  void TearDown() override {
    Hooks() = savedHooks_;
    OutputTest::TearDown();
  }
  void TypeKeys(std::initializer_list<std::uint8_t> keys) {
    scriptedKeys = keys;
    nextKey = 0;
    Hooks().getKey = ScriptedKey;
  }

 private:
  OutputHooks savedHooks_;
};

TEST_F(OutputChannelTest, LineEndsPassUnchanged) {
  Goto(10, 3);
  Write("one\r\ntwo\nthree\rT");
  EXPECT_EQ(Sent(), "one\r\ntwo\nthree\rT");
  EXPECT_EQ(Row(3).substr(9), "one");
  EXPECT_EQ(Row(4), "two");
  EXPECT_EQ(Row(5), "T  three");
}

TEST_F(OutputChannelTest, AnAnsiCallerIsToldTheNextRowAfterAFullRow) {
  // Many ANSI terminals keep the cursor in column 80 until the next character;
  // the line end after a full row would leave them a row behind.
  const std::string row(80, '-');
  struct Case {
    testing::Emulation emulation;
    int startRow;
    std::string sent;
  };
  const Case cases[] = {
      {testing::Emulation::Ansi, 3, row + "\x1B[4H\r\nx"},
      {testing::Emulation::Avatar, 3, row + "\r\nx"},  // AVATAR terminals wrap at once
      {testing::Emulation::Plain, 3, row + "\r\nx"},
      {testing::Emulation::Ansi, 25, row + "\r\nx"},   // the screen scrolled: no position to give
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startRow);
    SetEmulation(c.emulation);
    Goto(1, c.startRow);
    Sent();
    Write(row + "\r\nx");
    EXPECT_EQ(Sent(), c.sent);
    if (c.startRow == 3) {
      EXPECT_EQ(Row(3), row);
      EXPECT_EQ(Row(5), "x");
    }
  }
  // A full row that goes on writes nothing more.
  Goto(1, 10);
  Write(row + "more");
  EXPECT_EQ(Sent(), row + "more");
}

TEST_F(OutputChannelTest, TheNextRowIsGivenWhereAFullRowMeetsACodeOrTheEndOfAWrite) {
  // Where the position goes in the caller's bytes: after the character that
  // filled the row, when a control character or a grave-accent code follows,
  // or the write ends there; not while printable text goes on.
  const std::string row(80, '-');
  const std::string row79(79, '-');
  struct Case {
    const char* name;
    std::vector<std::string> writes;
    std::string sent;
  };
  const Case cases[] = {
      {"an escape sequence follows", {row + "\x1B[1mx"}, row + "\x1B[4H\x1B[1mx"},
      {"a sequence, then text goes on", {row79 + "\x1B[1mAB"}, row79 + "\x1B[1mAB"},
      {"a glyph below 32 fills the row", {row79 + "\x03y"}, row79 + "\x03\x1B[4Hy"},
      {"a glyph, then a line end", {row79 + "\x03\r\nz"}, row79 + "\x03\x1B[4H\r\nz"},
      {"a backspace follows", {row + "\bq"}, row + "\x1B[4H\bq"},
      {"a bell follows", {row + "\a"}, row + "\x1B[4H\a"},
      {"a grave-accent code follows", {row + "`f14:x"}, row + "\x1B[4H\x1B[1;33mx"},
      {"a doubled grave accent follows", {row + "``x"}, row + "\x1B[4H`x"},
      {"the write ends", {row, "abc"}, row + "\x1B[4Habc"},
      {"a sequence cut between writes", {row + "\x1B[", "1mx"}, row + "\x1B[4H\x1B[1mx"},
      {"box drawing fills the row", {row79 + "\xC4\x1B[0m"}, row79 + "\xC4\x1B[4H\x1B[0m"},
      {"a position first", {row79 + "\x1B[3;80HX\x1B[0m"}, row79 + "\x1B[3;80HX\x1B[4H\x1B[0m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAnsiMirror();
    SetCurrentAttr(7);
    SetRemoteAttr(7);
    Goto(1, 3);
    Sent();
    for (const std::string& text : c.writes) Write(text);
    EXPECT_EQ(Sent(), c.sent);
  }
}

TEST_F(OutputChannelTest, StreamOutputOfEveryKindGoesThroughTheChannel) {
  std::cout << "n=" << 42 << ' ' << std::string("`f14:") << 'x';
  std::cout.flush();
  EXPECT_EQ(Row(1), "n=42 x");
  EXPECT_EQ(Attr(6, 1), 0x0E);
  EXPECT_EQ(Sent(), "n=42 \x1B[1;33mx");
}

TEST_F(OutputChannelTest, LongWritesArePiecedWithCodesAcrossThePieces) {
  // The grave-accent code straddles the first 128-character piece.
  std::string text(125, '.');
  text += "`f12:X";
  text += std::string(200, '-');
  Write(text);
  EXPECT_EQ(Char(46, 2), 'X');
  EXPECT_EQ(Attr(46, 2), 0x0C);
  EXPECT_EQ(Sent().size(), 125 + 7 + 1 + 200u);
}

TEST_F(OutputChannelTest, WritesDuringInterpretationAreNested) {
  // A plain-text cursor move writes blanks to the channel from inside a code.
  SetEmulation(testing::Emulation::Plain);
  Write("ab`x10:cd`y3:e");
  EXPECT_EQ(Row(1), "ab       cd");
  EXPECT_EQ(Row(3), "           e");
  EXPECT_EQ(Sent(), "ab       cd\r\n\r\n           e");
}

TEST_F(OutputChannelTest, OutputThatWritesItselfAgainStopsAtABoundedDepth) {
  // Every clear writes a clear again: past the deepest nesting the text is
  // dropped, on both screens, instead of being interpreted or shown.
  Hooks().nodeMessagePickup = [] { std::cout << "`s:"; };
  Write("`s:");
  const std::string sent = Sent();
  EXPECT_EQ(sent.find("`s:"), std::string::npos);
  EXPECT_NE(sent.find("\x1B[2J"), std::string::npos);
  EXPECT_EQ(Row(1), "");
}

TEST_F(OutputChannelTest, SingleControlCharacters) {
  Write("a\x07" "b\x1A" "c");
  EXPECT_EQ(Sent(), "a\x07" "bc");  // the bell reaches the caller only
  EXPECT_EQ(Row(1), "abc");
}

TEST_F(OutputChannelTest, SkippedCharactersReachNeitherScreen) {
  skipAfter = 3;
  Hooks().skipCharacter = [] { return skipAfter-- <= 0; };
  Hooks().stopCheckDue = nullptr;  // the hook sees every character
  Write("abcdef");
  EXPECT_EQ(Sent(), "abc");
  EXPECT_EQ(Row(1), "abc");
}

TEST_F(OutputChannelTest, ReadLineEchoesAndEditsOnBothScreens) {
  TypeKeys({'a', 'b', '`', 8, 0, 72, 6, 11, 'c', 13});
  std::string line;
  std::getline(std::cin, line);
  EXPECT_EQ(line, "abc\r");
  EXPECT_EQ(Sent(), "ab`\b \bc\r\n");
  EXPECT_EQ(Row(1), "abc");
  EXPECT_EQ(Cursor().row, 2);

  TypeKeys({8, 8, 'z', 13});  // backspace at the start of the line does nothing
  std::getline(std::cin, line);
  EXPECT_EQ(line, "z\r");
  EXPECT_EQ(Sent(), "z\r\n");
}

TEST_F(OutputChannelTest, ReadLineKeepsAtMost126Characters) {
  std::vector<std::uint8_t> keys(130, 'k');
  keys.push_back(13);
  scriptedKeys = keys;
  nextKey = 0;
  Hooks().getKey = ScriptedKey;
  std::string line;
  std::getline(std::cin, line);
  EXPECT_EQ(line, std::string(126, 'k') + "\r");
}

TEST_F(OutputChannelTest, RestoreGivesTheStreamBack) {
  RestoreOutputChannel();
  std::ostringstream elsewhere;
  std::streambuf* original = std::cout.rdbuf(elsewhere.rdbuf());
  InstallOutputChannel();
  Write("through");
  RestoreOutputChannel();
  Write("after");
  EXPECT_EQ(elsewhere.str(), "after");
  EXPECT_EQ(Sent(), "through");
  std::cout.rdbuf(original);
  InstallOutputChannel();
}

}  // namespace
}  // namespace portix
