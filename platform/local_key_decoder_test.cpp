#include "platform/local_key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

// The keys as the PC gives them: a character, or NUL and the scan code.
std::string Drain(LocalKeyDecoder& decoder) {
  std::string keys;
  while (auto key = decoder.Next()) {
    if (key->extended) keys += '\0';
    keys += static_cast<char>(key->code);
  }
  return keys;
}

std::string Decode(const std::string& bytes) {
  LocalKeyDecoder decoder;
  decoder.Feed(bytes);
  std::string keys = Drain(decoder);
  decoder.Expire();  // the terminal sent nothing more
  return keys + Drain(decoder);
}

std::string Ext(int scanCode) { return "\0"s + static_cast<char>(scanCode); }

TEST(LocalKeyDecoderTest, SequencesBecomePcKeys) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"plain text", "ab1 \r", "ab1 \r"},
      {"control keys pass", "\x01\x08\x09", "\x01\x08\x09"},
      {"DEL is Backspace", "\x7F", "\x08"},
      {"cursor keys, CSI", "\x1B[A\x1B[B\x1B[C\x1B[D", Ext(72) + Ext(80) + Ext(77) + Ext(75)},
      {"cursor keys, SS3", "\x1BOA\x1BOD", Ext(72) + Ext(75)},
      {"Home and End, three forms", "\x1B[H\x1BOF\x1B[1~\x1B[4~\x1B[7~\x1B[8~",
       Ext(71) + Ext(79) + Ext(71) + Ext(79) + Ext(71) + Ext(79)},
      {"Ins Del PgUp PgDn", "\x1B[2~\x1B[3~\x1B[5~\x1B[6~", Ext(82) + Ext(83) + Ext(73) + Ext(81)},
      {"F1..F4 in xterm and vt220 forms", "\x1BOP\x1BOS\x1B[11~\x1B[14~", Ext(59) + Ext(62) + Ext(59) + Ext(62)},
      {"F5..F10", "\x1B[15~\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~",
       Ext(63) + Ext(64) + Ext(65) + Ext(66) + Ext(67) + Ext(68)},
      {"Linux console F1 and F5", "\x1B[[A\x1B[[E", Ext(59) + Ext(63)},
      {"Alt+F1, Alt+F4, Alt+F10 (xterm)", "\x1B[1;3P\x1B[1;3S\x1B[21;3~", Ext(104) + Ext(107) + Ext(113)},
      {"Alt+F3 as ESC before F3 (rxvt)", "\x1B\x1B[13~", Ext(106)},
      {"Shift+F1, Ctrl+F2", "\x1B[1;2P\x1B[1;5Q", Ext(84) + Ext(95)},
      {"Ctrl+Left, Ctrl+Right", "\x1B[1;5D\x1B[1;5C", Ext(115) + Ext(116)},
      {"Ctrl+PgUp, Ctrl+PgDn", "\x1B[5;5~\x1B[6;5~", Ext(132) + Ext(118)},
      {"rxvt Ctrl forms", "\x1BOd\x1BOc\x1B[5^", Ext(115) + Ext(116) + Ext(132)},
      {"Ctrl+Alt counts as Ctrl", "\x1B[1;7D", Ext(115)},
      {"Alt+letters either case", "\x1Bq\x1BH\x1B" "c", Ext(16) + Ext(35) + Ext(46)},
      {"Alt+digits, minus, equals", "\x1B" "1\x1B" "0\x1B-\x1B=", Ext(120) + Ext(129) + Ext(130) + Ext(131)},
      {"Shift+Tab", "\x1B[Z", Ext(15)},
      {"ESC alone", "\x1B", "\x1B"},
      {"ESC before a key without an Alt code", "\x1B!", "\x1B!"},
      {"two ESC", "\x1B\x1B", "\x1B\x1B"},
      {"ESC O with nothing after is Alt+O", "\x1BO", Ext(24)},
      {"an unfinished CSI after the wait", "\x1B[1", "\x1B[1"},
      {"unknown CSI dropped whole", "\x1B[200~x\x1B[?1;2cy", "xy"},
      {"unknown SS3 dropped whole", "\x1BOzx", "x"},
      {"CSI broken by a control byte", "\x1B[1\rx", "\rx"},
      {"UTF-8 to code page 437", "\xC3\xA4\xE2\x94\x80\xE2\x96\x88", "\x84\xC4\xDB"},
      {"UTF-8 without a code page 437 character", "\xE2\x82\xACx", "x"},
      {"bytes that are not UTF-8", "\xFFx\xC3y", "xy"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.what;
}

TEST(LocalKeyDecoderTest, SequenceSplitAcrossReadsWaitsForItsEnd) {
  LocalKeyDecoder decoder;
  decoder.Feed("a\x1B[1"s);
  EXPECT_EQ(Drain(decoder), "a");
  EXPECT_TRUE(decoder.Partial());
  decoder.Feed(";5");
  EXPECT_EQ(Drain(decoder), "");
  decoder.Feed("Db");
  EXPECT_FALSE(decoder.Partial());
  EXPECT_EQ(Drain(decoder), Ext(115) + "b");
  EXPECT_TRUE(decoder.Empty());

  decoder.Feed("\xE2\x94"s);  // half a UTF-8 character
  EXPECT_TRUE(decoder.Partial());
  decoder.Feed("\x80"s);
  EXPECT_EQ(Drain(decoder), "\xC4");
}

TEST(LocalKeyDecoderTest, ExpiredWaitEndsWhenMoreBytesCome) {
  LocalKeyDecoder decoder;
  decoder.Feed("\x1B"s);
  EXPECT_EQ(Drain(decoder), "");
  decoder.Expire();
  decoder.Feed("\x1B"s);  // the sysop pressed Esc again: a new wait begins
  EXPECT_EQ(Drain(decoder), "");
  decoder.Feed("[A");     // ... and it was Alt+Up
  EXPECT_EQ(Drain(decoder), Ext(152));
}

TEST(LocalKeyDecoderTest, AltScanCodes) {
  EXPECT_EQ(AltScanCode('q'), 16);
  EXPECT_EQ(AltScanCode('N'), 49);
  EXPECT_EQ(AltScanCode('m'), 50);
  EXPECT_EQ(AltScanCode('9'), 128);
  EXPECT_EQ(AltScanCode('!'), std::nullopt);
}

}  // namespace
}  // namespace platform
