#include "credits/line_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace credits {
namespace {

struct LineResult {
  std::string line;
  std::string echo;
  bool done = false;
  std::size_t keysTaken = 0;  // up to and including the key that ended the line
  bool keysLeft = false;      // keys after the one that ended the line
};

// Feeds the keys the terminal bytes stand for (decoded as the console's line
// input decodes them, the wait for more bytes over) until a line is done.
LineResult FeedLine(LineEditor& editor, const std::string& bytes) {
  platform::LocalKeyDecoder decoder;
  decoder.Feed(bytes);
  decoder.Expire();
  LineResult result;
  editor.Begin();
  while (const auto key = decoder.Next()) {
    const LineEditor::Step step = editor.Feed(*key);
    result.echo += step.echo;
    ++result.keysTaken;
    if (step.done) {
      result.done = true;
      break;
    }
  }
  result.keysLeft = !decoder.Empty();
  result.line = editor.Line();
  return result;
}

struct LineCase {
  std::string name;
  std::string keys;
  std::string line;
  std::string echo;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineEditorCaseTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineEditorCaseTest, EditsAndEchoesTheLine) {
  LineEditor editor;
  const LineResult result = FeedLine(editor, GetParam().keys);
  EXPECT_TRUE(result.done);
  EXPECT_FALSE(result.keysLeft);
  EXPECT_EQ(result.line, GetParam().line);
  EXPECT_EQ(result.echo, GetParam().echo);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorCaseTest,
    testing::Values(LineCase{"EnterEndsTheLine", "abc\r", "abc", "abc\r\n"},
                    LineCase{"LineFeedEndsItToo", "ab\n", "ab", "ab\r\n"},
                    LineCase{"EnterAloneGivesAnEmptyLine", "\r", "", "\r\n"},
                    LineCase{"BackspaceTakesBackACharacter", "abx\bc\r", "abc", "abx\b \bc\r\n"},
                    LineCase{"DeleteKeyIsBackspace", "ab\x7f\r", "a", "ab\b \b\r\n"},
                    LineCase{"BackspaceOnAnEmptyLineDoesNothing", "\b\x7f" "a\r", "a", "a\r\n"},
                    LineCase{"CursorAndFunctionKeysDropped", "a\x1b[A\x1b[1;5Cb\x1bOPc\x1b[15~\r", "abc", "abc\r\n"},
                    LineCase{"ControlBytesDropped", "a\x01\tb\x1a\r", "ab", "ab\r\n"},
                    LineCase{"EscIsAKeyLikeAnyOther", "\x1b\r", "", "\r\n"},
                    LineCase{"EscBeforeALetterIsAltOfIt", "a\x1b" "xb\r", "ab", "ab\r\n"},
                    LineCase{"Utf8KeysBecomeCodePage437", "\xC3\xA9\xE2\x96\x91\r", "\x82\xB0", "\x82\xB0\r\n"},
                    LineCase{"KeysOutsideTheCodePageDropped", "\xE2\x82\xACx\r", "x", "x\r\n"},
                    LineCase{"BrokenUtf8StartsAfresh", "\xC3" "a\xA9" "b\r", "ab", "ab\r\n"},
                    LineCase{"BackspaceRemovesAWholeCodePageCharacter", "\xC3\xA9\b\r", "", "\x82\b \b\r\n"},
                    LineCase{"LineIsCapped", std::string(130, 'x') + "\r", std::string(127, 'x'),
                             std::string(127, 'x') + "\r\n"}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(LineEditorTest, StopsAtEnterAndLeavesTheRestForTheNextLine) {
  LineEditor editor;
  const LineResult first = FeedLine(editor, "x\ry\r");
  EXPECT_EQ(first.line, "x");
  EXPECT_EQ(first.keysTaken, 2u);
  EXPECT_TRUE(first.keysLeft);

  const LineResult second = FeedLine(editor, "y\r");
  EXPECT_EQ(second.line, "y");
}

TEST(LineEditorTest, LineFeedRightAfterTheEndingReturnIsPartOfThatEnter) {
  LineEditor editor;
  ASSERT_EQ(FeedLine(editor, "a\r").line, "a");

  // A terminal sending CR LF for Enter must not end the next line at once.
  const LineResult second = FeedLine(editor, "\nb\r");
  EXPECT_EQ(second.line, "b");
  EXPECT_EQ(second.echo, "b\r\n");

  // A line feed after anything else is an Enter of its own.
  EXPECT_EQ(FeedLine(editor, "c\n").line, "c");
  EXPECT_TRUE(FeedLine(editor, "\n").done);
}

}  // namespace
}  // namespace credits
