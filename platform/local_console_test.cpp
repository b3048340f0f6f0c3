#include "platform/local_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Each row r starts with "rNN" at columns 71..73, so scrolling shows which row
// went where; the left 70 columns start blank.
void PrefillScreen() {
  VideoMemory& screen = VideoMemory::Screen();
  for (int row = 0; row < kScreenRows; ++row) {
    const std::string mark = (row < 9 ? "r0" : "r") + std::to_string(row + 1);
    for (int column = 0; column < kScreenColumns; ++column) {
      const bool inMark = column >= 70 && column < 73;
      screen.Put(column, row, inMark ? static_cast<std::uint8_t>(mark[column - 70]) : ' ', 7);
    }
  }
}

std::string Columns(int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += static_cast<char>(VideoMemory::Screen().Char(column - 1, row - 1));
  return text;
}

// Columns 1..70 without trailing blanks.
std::string Left(int row) {
  std::string text = Columns(row, 1, 70);
  return text.erase(text.find_last_not_of(' ') + 1);
}

struct RowExpectation {
  int row;
  std::string left;  // columns 1..70, trailing blanks dropped
  std::string mark;  // columns 71..73
};

struct Case {
  const char* name;
  ConsoleWindow window;
  CursorPosition start;
  std::string input;
  std::vector<RowExpectation> rows;
  CursorPosition cursor;
};

class LocalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLocalConsole();
    PrefillScreen();
  }
  void TearDown() override {
    ResetLocalConsole();
    SetBeepHandler(nullptr);
  }
};

TEST_F(LocalConsoleTest, WriteTable) {
  const ConsoleWindow full{1, 1, 80, 25};
  const ConsoleWindow withStatus{1, 1, 80, 23};
  const std::string line80(80, 'x');
  const Case cases[] = {
      {"text and line ends", full, {1, 1}, "AB\r\nC", {{1, "AB", "r01"}, {2, "C", "r02"}}, {2, 2}},
      {"line feed keeps column", full, {4, 3}, "A\nB", {{3, "   A", "r03"}, {4, "    B", "r04"}}, {6, 4}},
      {"backspace erases nothing", full, {1, 1}, "ABC\b\bX", {{1, "AXC", "r01"}}, {3, 1}},
      {"backspace stops at column 1", full, {1, 5}, "\b\bA", {{5, "A", "r05"}}, {2, 5}},
      {"carriage return", full, {10, 2}, "abc\rX", {{2, "X        abc", "r02"}}, {2, 2}},
      {"column 80 wraps at once", full, {1, 1}, line80, {{1, std::string(70, 'x'), "xxx"}, {2, "", "r02"}}, {1, 2}},
      {"81st character on the next row", full, {1, 1}, line80 + "y", {{2, "y", "r02"}}, {2, 2}},
      {"line feed on the last row scrolls", full, {1, 25}, "last\n",
       {{1, "", "r02"}, {23, "", "r24"}, {24, "last", "r25"}, {25, "", "   "}}, {5, 25}},
      {"last cell scrolls", full, {80, 25}, "Z", {{24, "", "r25"}, {25, "", "   "}}, {1, 25}},
      {"bell draws nothing", full, {1, 1}, "\a", {{1, "", "r01"}}, {1, 1}},
      {"window of rows 1-23 scrolls above the status rows", withStatus, {1, 23}, "x\n",
       {{1, "", "r02"}, {22, "x", "r23"}, {23, "", "   "}, {24, "", "r24"}, {25, "", "r25"}}, {2, 23}},
      {"wrap in the last row of rows 1-23", withStatus, {79, 23}, "ab",
       {{22, "", "r23"}, {23, "", "   "}, {24, "", "r24"}}, {1, 23}},
      {"a narrow window scrolls only its columns", {72, 2, 73, 4}, {72, 4}, "\n",
       {{1, "", "r01"}, {2, "", "r03"}, {3, "", "r04"}, {4, "", "r  "}, {5, "", "r05"}}, {72, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLocalConsole();
    PrefillScreen();
    LocalSetWindow(c.window.left, c.window.top, c.window.right, c.window.bottom);
    LocalGoto(c.start.column, c.start.row);
    LocalWriteText(c.input);
    for (const RowExpectation& row : c.rows) {
      EXPECT_EQ(Left(row.row), row.left) << "row " << row.row;
      EXPECT_EQ(Columns(row.row, 71, 73), row.mark) << "row " << row.row;
    }
    EXPECT_EQ(LocalCursor().column, c.cursor.column);
    EXPECT_EQ(LocalCursor().row, c.cursor.row);
  }
}

// What the console shows and knows after some writing: the screen, the
// cursor, the wrap flag.
struct ConsoleSnapshot {
  std::vector<std::uint8_t> screen;
  CursorPosition cursor;
  bool wrapped;
  bool operator==(const ConsoleSnapshot& other) const {
    return screen == other.screen && cursor.column == other.cursor.column && cursor.row == other.cursor.row &&
           wrapped == other.wrapped;
  }
};

ConsoleSnapshot WrittenBy(const ConsoleWindow& window, CursorPosition start, std::string_view text, bool whole) {
  ResetLocalConsole();
  PrefillScreen();
  LocalSetWindow(window.left, window.top, window.right, window.bottom);
  LocalGoto(start.column, start.row);
  SetLocalTextAttr(0x1E);
  if (whole) {
    LocalWriteText(text);
  } else {
    for (char ch : text) LocalWrite(static_cast<std::uint8_t>(ch));
  }
  const auto bytes = VideoMemory::Screen().Bytes();
  return {{bytes.begin(), bytes.end()}, LocalCursor(), LocalWrapPending()};
}

TEST_F(LocalConsoleTest, TextWrittenWholeShowsAsWrittenCharacterByCharacter) {
  // Texts made of pieces that meet the row's edges, the window's last row
  // and the codes, in every order a fixed sequence of choices gives.
  const std::string pieces[] = {std::string(80, 'x'), std::string(79, 'y'), std::string(7, 'z'), "\r", "\n",
                                "\b", "\a", "\r\n", "\x01\x1B\x7F\xFF", std::string(200, 'w'), "ab"};
  const ConsoleWindow windows[] = {{1, 1, 80, 25}, {1, 1, 80, 23}, {10, 5, 50, 9}, {72, 2, 73, 4}, {80, 1, 80, 25}};
  const CursorPosition starts[] = {{1, 1}, {79, 23}, {80, 25}, {40, 12}};
  unsigned choice = 1;
  for (const ConsoleWindow& window : windows) {
    for (CursorPosition start : starts) {
      if (start.column < window.left || start.column > window.right || start.row < window.top ||
          start.row > window.bottom) {
        start = {window.left, window.top};
      }
      for (int text = 0; text < 40; ++text) {
        std::string input;
        for (int piece = 0; piece < 6; ++piece) {
          choice = choice * 1103515245 + 12345;
          input += pieces[(choice >> 16) % std::size(pieces)];
        }
        SCOPED_TRACE(::testing::PrintToString(input));
        SCOPED_TRACE("window " + std::to_string(window.left) + "," + std::to_string(window.top) + " start " +
                     std::to_string(start.column) + "," + std::to_string(start.row));
        const ConsoleSnapshot whole = WrittenBy(window, start, input, true);
        const ConsoleSnapshot single = WrittenBy(window, start, input, false);
        EXPECT_TRUE(whole == single);
      }
    }
  }
}

TEST_F(LocalConsoleTest, AWrapToTheNextRowIsReportedOnce) {
  LocalGoto(79, 3);
  LocalWriteText("ab");
  EXPECT_TRUE(TakeLocalWrap());
  EXPECT_FALSE(TakeLocalWrap());
  LocalGoto(79, 3);
  LocalWriteText("abc");  // a character drawn after it
  EXPECT_FALSE(TakeLocalWrap());
  LocalGoto(80, 4);
  LocalWriteText("a");
  LocalGoto(5, 6);  // the cursor placed since
  EXPECT_FALSE(TakeLocalWrap());
  LocalGoto(80, 25);
  LocalWriteText("a");  // the window scrolled
  EXPECT_FALSE(TakeLocalWrap());
}

TEST_F(LocalConsoleTest, NewTextAndBlankLinesTakeTheCurrentAttribute) {
  SetLocalTextAttr(0x1E);
  LocalGoto(80, 25);
  LocalWrite('A');  // scrolls: the new bottom row is blank in 1Eh
  const VideoMemory& screen = VideoMemory::Screen();
  EXPECT_EQ(screen.Char(79, 23), 'A');
  EXPECT_EQ(screen.Attr(79, 23), 0x1E);
  EXPECT_EQ(screen.Attr(0, 24), 0x1E);
  EXPECT_EQ(screen.Attr(0, 23), 7);  // moved up unchanged
}

TEST_F(LocalConsoleTest, BellCallsTheBeepHandler) {
  static int beeps = 0;
  beeps = 0;
  SetBeepHandler([] { ++beeps; });
  LocalWriteText("\a\a");
  EXPECT_EQ(beeps, 2);
}

TEST_F(LocalConsoleTest, GotoOutsideTheWindowIsIgnored) {
  LocalSetWindow(1, 1, 80, 23);
  LocalGoto(5, 6);
  for (auto [column, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 24}, {1, 26}}) {
    LocalGoto(column, row);
    EXPECT_EQ(LocalCursor().column, 5);
    EXPECT_EQ(LocalCursor().row, 6);
  }
}

TEST_F(LocalConsoleTest, SetWindowChecksBoundsAndHomesTheCursor) {
  LocalGoto(10, 10);
  for (ConsoleWindow bad : {ConsoleWindow{0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26},
                            {10, 1, 9, 25}, {1, 10, 80, 9}}) {
    LocalSetWindow(bad.left, bad.top, bad.right, bad.bottom);
    EXPECT_EQ(LocalWindow().bottom, 25);
    EXPECT_EQ(LocalCursor().row, 10);
  }
  LocalSetWindow(5, 3, 20, 8);
  EXPECT_EQ(LocalCursor().column, 5);
  EXPECT_EQ(LocalCursor().row, 3);
  EXPECT_EQ(LocalWindow().right, 20);
}

TEST_F(LocalConsoleTest, ClearInsertDeleteStayInTheWindow) {
  SetLocalTextAttr(0x30);
  LocalGoto(60, 4);
  LocalClearEol();  // columns 60..80 of row 4
  EXPECT_EQ(Columns(4, 71, 73), "   ");
  EXPECT_EQ(VideoMemory::Screen().Attr(59, 3), 0x30);
  EXPECT_EQ(VideoMemory::Screen().Attr(58, 3), 7);
  EXPECT_EQ(LocalCursor().column, 60);

  LocalSetWindow(1, 1, 80, 23);
  LocalGoto(1, 10);
  LocalInsertLine();
  EXPECT_EQ(Columns(10, 71, 73), "   ");
  EXPECT_EQ(Columns(11, 71, 73), "r10");
  EXPECT_EQ(Columns(23, 71, 73), "r22");  // r23 is lost
  EXPECT_EQ(Columns(24, 71, 73), "r24");  // below the window: untouched
  LocalDeleteLine();
  EXPECT_EQ(Columns(10, 71, 73), "r10");
  EXPECT_EQ(Columns(22, 71, 73), "r22");
  EXPECT_EQ(Columns(23, 71, 73), "   ");
  EXPECT_EQ(LocalCursor().row, 10);

  LocalSetWindow(70, 2, 72, 3);  // a scroll area: only its cells change
  LocalClearWindow();
  EXPECT_EQ(Columns(2, 70, 74), "   2 ");
  EXPECT_EQ(Columns(3, 70, 74), "   3 ");
  EXPECT_EQ(Columns(4, 71, 73), "   ");
  EXPECT_EQ(LocalCursor().column, 70);
  EXPECT_EQ(LocalCursor().row, 2);
}

// Scrolls held back (DeferredScrolls) leave the screen, the cursor and what
// every reader sees on the way exactly as scrolling at once does: each step of
// a script is done with and without them, and the screen is compared after it.
TEST_F(LocalConsoleTest, HeldBackScrollsShowAsScrollsDoneAtOnce) {
  using Step = void (*)();
  const Step steps[] = {
      [] { LocalWriteText("line of text\r\n"); },
      [] { LocalWriteText(std::string(80, 'w')); },
      [] { LocalWriteText(std::string(200, 'v') + "\n\n\n"); },
      [] { LocalWriteText("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"); },
      [] { LocalWrite('\b'); },
      [] { LocalWrite('\a'); },
      [] { LocalGoto(5, LocalCursor().row); },
      [] { LocalGoto(1, 3); },
      [] { LocalGoto(40, LocalWindow().bottom); },
      [] { LocalClearEol(); },
      [] { LocalInsertLine(); },
      [] { LocalDeleteLine(); },
      [] { LocalClearWindow(); },
      [] { SetLocalTextAttr(static_cast<std::uint8_t>(LocalTextAttr() + 0x11)); },
      [] { VideoMemory::Screen().Put(10, 12, 'S', 0x4E); },
      [] { LocalSetWindow(1, 1, kScreenColumns, 23); },
      [] { LocalSetWindow(1, 1, kScreenColumns, kScreenRows); },
      [] { LocalSetWindow(20, 5, 60, 15); },
  };
  const auto screenNow = [] {
    const auto bytes = VideoMemory::Screen().Bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  unsigned choice = 11;
  std::vector<std::size_t> script;
  for (int i = 0; i < 3000; ++i) {
    choice = choice * 1103515245 + 12345;
    // Mostly text that scrolls, now and then anything else.
    const std::size_t pick = (choice >> 16) % 3 != 0 ? (choice >> 20) % 4 : (choice >> 18) % std::size(steps);
    script.push_back(pick);
  }
  std::vector<std::vector<std::uint8_t>> atOnce;
  std::vector<CursorPosition> cursorsAtOnce;
  ResetLocalConsole();
  PrefillScreen();
  for (std::size_t pick : script) {
    steps[pick]();
    atOnce.push_back(screenNow());
    cursorsAtOnce.push_back(LocalCursor());
  }
  ResetLocalConsole();
  PrefillScreen();
  {
    const DeferredScrolls heldBack;
    for (std::size_t i = 0; i < script.size(); ++i) {
      steps[script[i]]();
      const CursorPosition cursor = LocalCursor();
      ASSERT_EQ(cursor.column, cursorsAtOnce[i].column) << "step " << i;
      ASSERT_EQ(cursor.row, cursorsAtOnce[i].row) << "step " << i;
      // Every tenth step reads the screen, which puts the held-back rows in
      // place; between those they stay held back.
      if (i % 10 == 0) {
        ASSERT_EQ(screenNow(), atOnce[i]) << "step " << i;
      }
    }
  }
  EXPECT_EQ(screenNow(), atOnce.back());
}

}  // namespace
}  // namespace platform
