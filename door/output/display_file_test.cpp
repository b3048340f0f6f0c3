#include "door/output/display_file.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "door/language/language_state.h"
#include "door/output/display_testing.h"
#include "door/output/output_hooks.h"
#include "door/output/output_testing.h"
#include "door/session/door_session.h"
#include "tools/sample_bbs/ral_file.h"

namespace portix {
namespace {

using testing::AnsweringCaller;
using testing::DisplayTree;
using testing::OutputTest;
using namespace std::string_literals;

// The default more prompt as the caller sees it, and its erasure.
const std::string kPrompt = "Continue? [Yes/no/=]";
std::string Erase(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "\b \b";
  return text;
}
const std::string kErase = Erase(kPrompt.size());

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += "line " + std::to_string(i + 1) + "\r\n";
  return text;
}

class DisplayFileTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    tree_.emplace();
    Session().exitInfo.setScreenLength(24);
  }
  void TearDown() override {
    tree_.reset();
    OutputTest::TearDown();
  }
  DisplayTree& tree() { return *tree_; }

  // DisplayFile while the caller reads everything and answers each more
  // prompt with the next answer; what he received comes into sent.
  std::uint8_t Show(std::string_view name, std::string_view stopKeys, bool paging,
                    std::vector<std::string> answers, std::string& sent, const std::string& cue = kPrompt) {
    AnsweringCaller caller(callerFd(), cue, std::move(answers));
    const std::uint8_t result = DisplayFile(name, stopKeys, paging);
    sent = caller.Stop();
    return result;
  }

 private:
  std::optional<DisplayTree> tree_;
};

TEST_F(DisplayFileTest, ShowsTheChosenFileAndNothingWhenNoneOpens) {
  tree().Put("lang/NEWS.ANS", "`a14:news`a7: of the day\r\n");
  std::string sent;
  EXPECT_EQ(Show("NEWS", "sS", false, {}, sent), kDisplayShown);
  EXPECT_EQ(sent, "\x1B[1;33mnews\x1B[0m of the day\r\n");
  EXPECT_EQ(Row(1), "news of the day");
  EXPECT_FALSE(DisplayActive());
  EXPECT_EQ(Session().stopKeys, "");

  Session().stopKeys = "xy";
  EXPECT_EQ(Show("NONE", "sS", true, {}, sent), kDisplayNoFile);
  EXPECT_EQ(sent, "");
  EXPECT_EQ(Session().stopKeys, "xy");
  EXPECT_FALSE(DisplayActive());
}

TEST_F(DisplayFileTest, MorePromptPagesTheFile) {
  struct Case {
    const char* what;
    std::uint16_t screenLength;
    int lines;
    std::vector<std::string> answers;  // one per prompt
    std::vector<int> promptAfter;      // lines shown before each prompt
    std::uint8_t result;
  } const cases[] = {
      {"a file of 22 lines has no prompt", 24, 22, {}, {}, kDisplayShown},
      {"the prompt after 23 line feeds; Enter shows the next page", 24, 30, {"\r"}, {23}, kDisplayShown},
      {"Y in either case does the same", 24, 50, {"y", "Y"}, {23, 46}, kDisplayShown},
      {"= shows the rest without prompts", 24, 80, {"\r", "="}, {23, 46}, kDisplayShown},
      {"N stops", 24, 30, {"n"}, {23}, kDisplayStopped},
      {"other keys and extended keys are passed over", 24, 30, {"x\0N?\r"s}, {23}, kDisplayShown},
      {"screen length 0 pages as 24", 0, 30, {"\r"}, {23}, kDisplayShown},
      {"screen length 1 pages as 24", 1, 30, {"\r"}, {23}, kDisplayShown},
      {"screen length 10", 10, 20, {"\r", "\r"}, {9, 18}, kDisplayShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session().exitInfo.setScreenLength(c.screenLength);
    tree().Put("lang/LONG.ANS", Lines(0, c.lines));
    std::string expected;
    int shown = 0;
    for (int promptAfter : c.promptAfter) {
      expected += Lines(shown, promptAfter) + kPrompt + kErase;
      shown = promptAfter;
    }
    if (c.result != kDisplayStopped) expected += Lines(shown, c.lines);

    std::string sent;
    EXPECT_EQ(Show("LONG", "sS", true, c.answers, sent), c.result);
    EXPECT_EQ(sent, expected);
    EXPECT_FALSE(DisplayActive());
    EXPECT_EQ(Session().stopKeys, "");
  }
}

TEST_F(DisplayFileTest, AnEightyCharacterLineCountsTwoLines) {
  Session().exitInfo.setScreenLength(3);
  tree().Put("lang/WIDE.ANS", std::string(80, 'w') + "\r\nnext\r\n");
  std::string sent;
  EXPECT_EQ(Show("WIDE", "", true, {"\r"}, sent), kDisplayShown);
  // The local screen wraps at once after column 80; the caller's terminal is
  // told where that left the cursor.
  EXPECT_EQ(sent, std::string(80, 'w') + "\x1B[2H\r\n" + kPrompt + kErase + "next\r\n");
}

TEST_F(DisplayFileTest, ThePromptIsGreyAndTheColourComesBack) {
  tree().Put("lang/COLOUR.ANS", "`a14:" + Lines(0, 23) + "after");
  std::string sent;
  EXPECT_EQ(Show("COLOUR", "", true, {"\r"}, sent), kDisplayShown);
  EXPECT_EQ(sent, "\x1B[1;33m" + Lines(0, 23) + "\x1B[0m" + kPrompt + "\x1B[1;33m" + kErase + "after");
  // The text goes on where the prompt was, which is gone from the sysop's
  // screen too.
  EXPECT_EQ(Row(24), "after");
  EXPECT_EQ(Attr(1, 24), 0x0E);
}

TEST_F(DisplayFileTest, ThePromptAndItsKeysComeFromTheLanguage) {
  // A key text: the keys, a blank, then the colour code and the words.
  const sample_bbs::RalText texts[] = {{68, 11, "JA* Weiter? [Ja/aus/*]\xFF"}};
  ASSERT_TRUE(sample_bbs::WriteRal(tree().Path("lang/TEST.RAL"), texts).ok());
  Language().promptFile =
      platform::DosFile::Open(tree().Path("lang/TEST.RAL"), platform::FileAccess::Read, platform::FileSharing::DenyWrite);
  ASSERT_TRUE(Language().promptFile.has_value());
  Language().promptCount = 68;
  tree().Put("lang/LONG.ANS", Lines(0, 60));

  const std::string shown = "Weiter? [Ja/aus/*]";
  // The colour code is part of what is erased.
  const std::string erase = Erase(std::string("`A11:").size() + shown.size());
  std::string sent;
  EXPECT_EQ(Show("LONG", "", true, {"yj", "a"}, sent, shown), kDisplayStopped);
  EXPECT_EQ(sent, Lines(0, 23) + "\x1B[1;36m" + shown + "\x1B[0m" + erase + Lines(23, 46) + "\x1B[1;36m" + shown +
                      "\x1B[0m" + erase);
}

TEST_F(DisplayFileTest, AKeyTypedDuringADisplayWithoutStopKeysIsTheResult) {
  tree().Put("lang/BACK.ANS", Lines(0, 5));
  ASSERT_EQ(send(callerFd(), "x", 1, 0), 1);
  std::string sent;
  EXPECT_EQ(Show("BACK", "", false, {}, sent), 'x');
  EXPECT_EQ(sent, Lines(0, 5));
}

TEST_F(DisplayFileTest, AStopKeyEndsTheDisplayWithThatKey) {
  // Far more than the line and the caller's socket hold, so the display
  // cannot be over before the caller's key arrives.
  tree().Put("lang/HUGE.ANS", Lines(0, 100000) + "END");
  std::string sent;
  EXPECT_EQ(Show("HUGE", "sS", false, {"xS"}, sent, "line 10\r\n"), 'S');
  EXPECT_EQ(sent.find("END"), std::string::npos);
  EXPECT_NE(sent.find("line 10\r\n"), std::string::npos);
  EXPECT_FALSE(DisplayActive());
  EXPECT_EQ(Session().stopKeys, "");
}

// A display that starts during another, as a display request inside the
// shown text starts it: the first key poll after a piece of output starts it.
struct NestedView {
  std::uint8_t result = 255;
  bool active = false;
  std::string stopKeys;
  int calls = 0;
} nested;

TEST_F(DisplayFileTest, ANestedDisplayKeepsTheOuterOnesState) {
  tree().Put("lang/OUTER.ANS", "outer ");
  tree().Put("lang/INNER.ANS", "inner ");
  nested = {};
  const OutputHooks saved = Hooks();
  Hooks().pollKeys = [] {
    if (nested.calls++ > 0) return;
    nested.result = DisplayFile("INNER", "xX", true);
    nested.active = DisplayActive();
    nested.stopKeys = Session().stopKeys;
  };
  std::string sent;
  const std::uint8_t result = Show("OUTER", "sS", false, {}, sent);
  Hooks() = saved;
  EXPECT_EQ(result, kDisplayShown);
  EXPECT_EQ(sent, "outer inner ");
  EXPECT_EQ(nested.result, kDisplayShown);
  EXPECT_TRUE(nested.active);
  EXPECT_EQ(nested.stopKeys, "sS");
  EXPECT_FALSE(DisplayActive());
}

TEST_F(DisplayFileTest, FilesThatAskForFilesEndWithinBounds) {
  // Each display of FAN asks for FAN 20 times: 4 levels deep that would be
  // 1 + 20 + 400 + 8000 displays; one top-level display shows 256 files at
  // most.
  std::string fan = ".";
  for (int i = 0; i < 20; ++i) fan += "\x0b!FAN|";
  tree().Put("lang/FAN.ANS", fan);
  // (The caller is told the next row after each full one.)
  std::string sent;
  EXPECT_EQ(Show("FAN", "sS", false, {}, sent), kDisplayShown);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '.'), 256);
  EXPECT_EQ(sent.find('\x0b'), std::string::npos);
  // The bounds hold for each top-level display anew.
  EXPECT_EQ(Show("FAN", "", false, {}, sent), kDisplayShown);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '.'), 256);
  EXPECT_FALSE(DisplayActive());
}

}  // namespace
}  // namespace portix
