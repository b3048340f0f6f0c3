#include "door/output/utf8_output.h"

#include <gtest/gtest.h>

#include <string>

#include "door/output/caller_charset.h"
#include "door/output/output_testing.h"
#include "door/output/terminal_ops.h"

namespace portix {
namespace {

using namespace std::string_literals;
using testing::Emulation;
using testing::OutputTest;

std::string Encoded(std::string_view text) {
  std::string out(text.size() * kMostUtf8PerByte, '\0');
  out.resize(EncodeCallerUtf8(text, out.data()));
  return out;
}

TEST(Utf8OutputTest, OneRuleForEveryByte) {
  struct Case {
    const char* what;
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {"ASCII", "Hello, World ~!", "Hello, World ~!"},
      {"letters and signs", "Pr\xA2xima p\xA0gina \x9C\xE1", "Próxima página £ß"},
      {"box drawing and blocks", "\xC9\xCD\xBB\xB3\xC4\xB0\xB1\xB2\xDB", "╔═╗│─░▒▓█"},
      {"the help page's arrows", "\x10\x11\x1E\x1F", "►◄▲▼"},
      {"the other control glyphs", "\x01\x02\x03\x04\x05\x06\x0E\x0F\x12\x16\x1A\x1C\x7F", "☺☻♥♦♣♠♫☼↕▬→∟⌂"},
      {"codes a terminal acts on", "\0\a\b\t\n\v\f\r"s, "\0\a\b\t\n\v\f\r"s},
      {"an ANSI sequence among glyphs", "\xDB\x1B[0;1;33;44m\xDB\x1B[2J\x1B[H", "█\x1B[0;1;33;44m█\x1B[2J\x1B[H"},
      {"255 is a no-break space, with no byte 255", "a\xFF" "b", "a\u00A0b"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded(c.cp437), c.utf8) << c.what;
}

TEST(Utf8OutputTest, EveryByteFitsItsRoom) {
  std::string all;
  for (int ch = 255; ch >= 0; --ch) all += static_cast<char>(ch);
  const std::string utf8 = Encoded(all);
  EXPECT_LE(utf8.size(), all.size() * kMostUtf8PerByte);
  EXPECT_EQ(utf8.find('\xFF'), std::string::npos);
}

class CallerCharsetTest : public OutputTest {};

TEST_F(CallerCharsetTest, AUtf8CallerGetsUtf8AndTheSysopCodePage437) {
  SetCallerCharset(CallerCharset::kUtf8);
  Write("`a14:\xC9\xCD\xBB `d196,3:\x10");
  EXPECT_EQ(Sent(), "\x1B[1;33m╔═╗ ───►");
  EXPECT_EQ(Row(1), "\xC9\xCD\xBB \xC4\xC4\xC4\x10");
  EXPECT_EQ(Attr(1, 1), 0x0E);
  // A display file's own ANSI codes pass as they are, its characters turned.
  Write("\x1B[5;1H\xB0\x1B[0m\xB1");
  EXPECT_EQ(Sent(), "\x1B[5;1H░\x1B[0m▒");
  EXPECT_EQ(Row(5), "\xB0\xB1");
}

TEST_F(CallerCharsetTest, CodesGoOutAsTheyAreAndAvatarStaysCodePage437) {
  SetCallerCharset(CallerCharset::kUtf8);
  struct Case {
    const char* what;
    Emulation emulation;
    std::string written;
    std::string sent;
  } cases[] = {
      {"a plain caller's screen clear keeps its AVATAR code", Emulation::Plain, "`s:\xDB",
       ":\b \b\x16\x01\x03\x0c█"},
      {"an AVATAR caller", Emulation::Avatar, "`s:\xDB\x10`d196,4:", ":\b \b\x16\x01\x03\x0c\xDB\x10\x19\xC4\x04"},
      {"an AVATAR code passed on to an ANSI caller", Emulation::Ansi, "\x16\x01\x1F\xDB", "\x16\x01\x1F█"},
  };
  for (const Case& c : cases) {
    SetEmulation(c.emulation);
    Write(c.written);
    EXPECT_EQ(Sent(), c.sent) << c.what;
    EXPECT_EQ(CallerCharsetInUse(), c.emulation == Emulation::Avatar ? CallerCharset::kCp437 : CallerCharset::kUtf8)
        << c.what;
  }
}

TEST_F(CallerCharsetTest, ALongTextGoesOutWholeAndInOrder) {
  SetCallerCharset(CallerCharset::kUtf8);
  std::string text;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    text += i % 7 == 0 ? '\xC4' : static_cast<char>('a' + i % 26);
    expected += i % 7 == 0 ? std::string("─") : std::string(1, static_cast<char>('a' + i % 26));
  }
  SendShownText(text);
  EXPECT_EQ(Sent(), expected);
}

}  // namespace
}  // namespace portix
