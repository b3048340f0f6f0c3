#include "picker/selection_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/input/input_testing.h"
#include "door/input/key_input.h"
#include "door/input/session_clock.h"
#include "door/input/sysop_hot_keys.h"
#include "door/output/caller_line_testing.h"
#include "door/session/door_session.h"
#include "door/text/padding.h"

namespace zonepick {
namespace {

using namespace std::string_literals;

constexpr const char* kUp = "\x1B[A";
constexpr const char* kDown = "\x1B[B";
constexpr const char* kRight = "\x1B[C";
constexpr const char* kLeft = "\x1B[D";
constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1B";

// The caller on a socket with an ANSI terminal; a list of 10 rows of 20
// columns at column 5, row 3, grey on black with a yellow-on-blue bar.
class SelectionScreenTest : public portix::testing::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    table = AreaTable::Allocate();
    ASSERT_TRUE(table);
    const std::uint8_t bytes[] = {10, 20, 7, 0, 14, 1, 5, 3};
    std::copy(std::begin(bytes), std::end(bytes), config.Bytes().begin());
  }

  // Rows "Area 1".."Area n" numbered 10, 20, ...
  void Fill(int entries) {
    table->Clear();
    for (int k = 1; k <= entries; ++k) {
      table->Set(k, "Area " + std::to_string(k), static_cast<std::uint16_t>(10 * k));
    }
  }

  Selection Select(const std::vector<std::string>& keys, bool centred = false) {
    for (const std::string& key : keys) CallerSends(key);
    KeepReading();  // the help page and the pages may be more than the line holds
    Selection selection = SelectFromList(*table, config, centred);
    sent = Received();
    return selection;
  }

  std::unique_ptr<AreaTable> table;
  PickerConfig config;
  std::string sent;
};

TEST_F(SelectionScreenTest, KeysMoveTheBarTurnPagesAndChoose) {
  struct Case {
    int entries;
    std::vector<std::string> keys;
    std::uint16_t number;  // 0: escaped
  };
  const Case cases[] = {
      {21, {kEnter}, 10},
      {21, {kDown, kDown, kEnter}, 30},
      {21, {kUp, kEnter}, 100},                          // from row 1 to the page's last row
      {21, {kRight, kRight, kEnter}, 210},               // page 3, bar on row 1
      {21, {kRight, kRight, kRight, kEnter}, 210},       // no page after the last
      {21, {kRight, kRight, kDown, kUp, kEnter}, 210},   // one row: the bar stays
      {21, {kRight, kRight, kLeft, kEnter}, 200},        // page 2, bar on its last row
      {21, {kDown, kLeft, kEnter}, 20},                  // no page before the first
      {21, {kDown, kRight, kUp, kEnter}, 200},
      {21, {"x", "\t", "1", kDown, kEnter}, 20},         // other keys change nothing
      {21, {"\x1B[H", kEnter}, 10},                      // nor other extended keys
      {4, {kUp, kEnter}, 40},
      {4, {kUp, kDown, kEnter}, 10},
      {10, {kRight, kEnter}, 10},                        // one page
      // The help page takes one key, an extended key whole; the bar stays.
      {21, {kDown, "h", kUp, kDown, kEnter}, 30},
      {21, {"H", "q", kEnter}, 10},
      {21, {kDown, kEsc}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.entries << " entries, " << ::testing::PrintToString(c.keys));
    Fill(c.entries);
    const Selection selection = Select(c.keys);
    EXPECT_EQ(selection.escaped, c.number == 0);
    EXPECT_EQ(selection.number, c.number);
    EXPECT_EQ(WaitingKeys(), "") << "every key was taken";
  }
  EXPECT_NE(Log().find("ZPICK: No background found...."), std::string::npos) << Log();
}

TEST_F(SelectionScreenTest, ADrawingOverTheScreenBringsItBackWhole) {
  // Alt+G, the sysop's line noise, draws over the list and the list comes
  // back at once; Ctrl+PgUp (a minute more) draws nothing there. A time
  // warning of the session clock stays to be read until the next key, which
  // only brings the list back.
  portix::DoorSession& s = portix::Session();
  s.hotKeyTable[34] = portix::LineNoise;
  s.hotKeyTable[132] = portix::AddMinute;
  struct Case {
    const char* sysop;
    bool timeWarning;
    std::vector<std::string> keys;
    std::uint16_t number;
  };
  const Case cases[] = {
      {"\x1Bg", false, {kDown, kEnter}, 20},
      {"\x1Bg\x1Bg", false, {kEnter}, 10},
      {"\x1B[5;5~", false, {kDown, kEnter}, 20},  // nothing drawn
      {"", false, {kDown, kEnter}, 20},
      {"", true, {kDown, kEnter}, 10},             // Down only brings the list back
      {"", true, {kRight, kEnter}, 10},            // an extended key whole
      {"", true, {"x", kDown, kEnter}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(c.sysop) << c.timeWarning
                                      << ::testing::PrintToString(c.keys));
    Fill(21);
    s.exitInfo.setTimeLimit(c.timeWarning ? 4 : 60);
    portix::KeyWaiting();
    portix::TakeScreenDrawnOver();
    if (c.timeWarning) clock.AdvanceTicks(portix::kTicksPerMinute);
    SysopTypes(c.sysop);
    const Selection selection = Select(c.keys);
    EXPECT_EQ(selection.number, c.number);
    EXPECT_EQ(WaitingKeys(), "");
    if (c.timeWarning) {
      EXPECT_NE(sent.find("Time remaining: 3 minutes"), std::string::npos) << sent;
    }
    // Whatever was drawn over the list is gone: the page, its indicator and
    // the bar.
    EXPECT_EQ(ScreenText(5, 14, 20), "[Page 1 of 3] <H>elp");
    for (int k = 1; k <= 10; ++k) {
      EXPECT_EQ(ScreenText(5, 2 + k, 20), portix::PadRightSpace("Area " + std::to_string(k), 20)) << k;
      EXPECT_EQ(ScreenAttr(24, 2 + k), k == c.number / 10 ? 0x1E : 0x07) << k;
    }
  }
}

TEST_F(SelectionScreenTest, AnEmptyListIsLeftOnlyWithEsc) {
  Fill(0);
  const Selection selection = Select({kEnter, kUp, kDown, kLeft, kRight, kEnter, kEsc});
  EXPECT_TRUE(selection.escaped);
  EXPECT_EQ(selection.number, 0);
  EXPECT_EQ(WaitingKeys(), "");
  EXPECT_EQ(ScreenText(5, 14, 20), "[Page 1 of 1] <H>elp");
  // The bar, blank, on row 1; the other rows in the normal colours.
  EXPECT_EQ(ScreenText(5, 3, 20), std::string(20, ' '));
  EXPECT_EQ(ScreenAttr(5, 3), 0x1E);
  EXPECT_EQ(ScreenAttr(24, 3), 0x1E);
  EXPECT_EQ(ScreenAttr(5, 4), 0x07);
}

TEST_F(SelectionScreenTest, ABarMoveSendsTheTwoRowsAndNothingElse) {
  Fill(21);
  Select({kEsc});
  const std::string drawn = sent;
  portix::testing::ResetOutputPath();
  Select({kDown, kEsc});
  ASSERT_EQ(sent.substr(0, drawn.size()), drawn);
  // Row 1 (screen row 3) back to grey on black, row 2 in the bar colours,
  // the cursor on the bar's last column (24, 4).
  EXPECT_EQ(sent.substr(drawn.size()), "\x1B[0m\x1B[19DArea 1              \x1B[1;33;44m\x1B[4;5HArea 2              \x1B[1D"s)
      << ::testing::PrintToString(sent.substr(drawn.size()));
}

TEST_F(SelectionScreenTest, CentredRowsFillTheColumn) {
  Fill(3);
  table->Set(2, "Seven 7", 20);
  Select({kDown, kEsc}, /*centred=*/true);
  // 20 div 2 - 7 div 2 = 7 blanks in front, 6 after.
  EXPECT_EQ(ScreenText(5, 4, 20), "       Seven 7      ");
  EXPECT_EQ(ScreenText(5, 3, 20), "       Area 1       ");
  for (int column = 5; column < 25; ++column) {
    EXPECT_EQ(ScreenAttr(column, 4), 0x1E) << column;
    EXPECT_EQ(ScreenAttr(column, 3), 0x07) << column;
  }
  EXPECT_EQ(ScreenText(25, 4, 1), " ");
  EXPECT_EQ(ScreenAttr(25, 4), 0x07) << "nothing right of the column";
}

TEST_F(SelectionScreenTest, AShorterPageIndicatorLeavesNothingOfALongerOne) {
  Fill(100);  // ten pages
  std::vector<std::string> keys(9, kRight);
  keys.push_back(kLeft);
  keys.push_back(kEsc);
  Select(keys);
  EXPECT_EQ(ScreenText(5, 14, 22), "[Page 9 of 10] <H>elp ");
  Fill(3);
  Select({kEsc});
  EXPECT_EQ(ScreenText(5, 14, 22), "[Page 1 of 1] <H>elp  ");
  EXPECT_EQ(ScreenText(5, 6, 20), std::string(20, ' ')) << "rows of the longer list are cleared";
}

TEST_F(SelectionScreenTest, ThePageIndicatorStopsAtColumn79) {
  // Three rows of 19 columns at column 61, row 21: the indicator on row 25.
  const std::uint8_t bytes[] = {3, 19, 7, 0, 14, 1, 61, 21};
  std::copy(std::begin(bytes), std::end(bytes), config.Bytes().begin());
  Fill(36);  // twelve pages
  Select({kRight, kEsc});
  EXPECT_EQ(ScreenText(61, 25, 20), "[Page 2 of 12] <H>e ");
  EXPECT_EQ(ScreenAttr(77, 25), 0x0F) << "its colours stay";
  EXPECT_EQ(ScreenAttr(78, 25), 0x08);
  EXPECT_EQ(ScreenAttr(79, 25), 0x01);
  EXPECT_EQ(ScreenText(61, 21, 6), "Area 4") << "nothing scrolled";
  EXPECT_EQ(ScreenText(61, 24, 19), std::string(19, ' '));
  EXPECT_EQ(sent.find("\x1B[1;34me"), std::string::npos) << "nothing of \"elp\" is sent";
}

}  // namespace
}  // namespace zonepick
