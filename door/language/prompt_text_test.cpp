#include "door/language/prompt_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/language/default_prompts.h"
#include "door/language/language_file.h"
#include "door/language/language_state.h"
#include "door/language/language_testing.h"
#include "door/session/door_session.h"
#include "door/text/date_time.h"
#include "tools/sample_bbs/language_table.h"
#include "tools/sample_bbs/ral_file.h"

namespace portix {
namespace {

using sample_bbs::RalText;

class PromptTextTest : public ::testing::Test {
 protected:
  // Makes the file the caller's language and loads it as start-up does.
  void Load(const std::string& ralName) {
    const std::vector<sample_bbs::LanguageSpec> table = {{"English", bbs.Path(ralName), ""}};
    ASSERT_TRUE(sample_bbs::WriteLanguageRa(bbs.Path("node/LANGUAGE.RA"), table).ok());
    Session().exitInfo.setLanguage(1);
    LoadLanguage();
  }
  void LoadTexts(const std::vector<RalText>& texts) {
    const sample_bbs::WriteStatus status = sample_bbs::WriteRal(bbs.Path("TEXTS.RAL"), texts);
    ASSERT_TRUE(status.ok()) << status.message();
    Load("TEXTS.RAL");
  }
  void LoadBytes(const std::vector<std::uint8_t>& bytes) {
    bbs.WriteBytes("TEXTS.RAL", bytes);
    Load("TEXTS.RAL");
  }

  testing::LanguageBbs bbs;
};

const std::string kLongText = std::string(254, 'x') + "!";

TEST_F(PromptTextTest, TextsComeWithTheirColourCode) {
  LoadTexts({
      {1, 10, "Y Yes\xFF"},
      {2, 14, "Hello"},
      {3, 0, "Plain"},
      {4, 255, "Grey"},
      {5, 12, "NoBlank\xFF"},
      {6, 9, "Ab\xFF" "cd ef"},
      {7, 0, std::string("Ok  \0\0", 6)},
      {8, 3, std::string("Hi\0\xFF\0", 5)},
      {64, 0, std::string("\0\xFF\0", 3)},
      {65, 0, ""},
      {66, 14, std::string("\0\xFF", 2)},
      {67, 11, "Now leaving"},
      {600, 5, kLongText},
  });
  ASSERT_EQ(Language().promptCount, 600);

  const struct {
    std::uint16_t number;
    std::string expected;
  } kCases[] = {
      {1, "Y `A10:Yes"},          // key text: code after the first blank
      {2, "`A14:Hello"},
      {3, "Plain"},               // colour 0: no code
      {4, "Grey"},                // colour 255 means none as well
      {5, "`A12:NoBlank"},        // key text without a blank: code in front
      {6, "Ab\xFF" "cd `A9:ef"},  // 255 inside the text stays
      {7, "Ok  "},                // only NUL and 255 are filler
      {8, "`A3:Hi"},
      {64, "Sorry, daily time limit exceeded -- call back tomorrow."},  // filler only
      {65, "WARNING -- Time remaining:"},                                // empty
      {66, "`A14:"},              // the code stays even for an emptied text
      {67, "`A11:Now leaving"},   // the file wins over the default
      {40, "minutes"},            // a number the file leaves empty
      {473, ""},                  // empty and no default
      {600, "`A5:" + kLongText},  // the last text runs to the end of the file
      {0, ""},
      {601, ""},
      {651, "Unknown"},           // above the file's count: the default
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PromptText(c.number), c.expected) << "prompt " << c.number;
  }

  EXPECT_EQ(PlainPromptText(1), "Y Yes");
  EXPECT_EQ(PlainPromptText(2), "Hello");
  EXPECT_EQ(PlainPromptText(66), "* User Inactivity Timeout, Disconnecting *");
}

TEST_F(PromptTextTest, WithoutFileEveryTextIsTheDefaultOrEmpty) {
  EXPECT_EQ(Language().promptCount, 0);
  EXPECT_EQ(PromptText(64), "Sorry, daily time limit exceeded -- call back tomorrow.");
  EXPECT_EQ(PromptText(473), "");
  EXPECT_EQ(PromptText(1), "Y Yes");
}

TEST_F(PromptTextTest, DefaultsAreTheKitsOwnTexts) {
  int count = 0;
  for (int n = 0; n <= 0xFFFF; ++n) count += DefaultPrompt(static_cast<std::uint16_t>(n)).empty() ? 0 : 1;
  EXPECT_EQ(count, 87);
  // Blanks are part of the texts.
  EXPECT_EQ(DefaultPrompt(98), "Choose a user (enter the line number): ");
  EXPECT_EQ(DefaultPrompt(117), "ON ");
  EXPECT_EQ(DefaultPrompt(169), "Name                         Line   BaudRate   Status     Location");
  EXPECT_EQ(DefaultPrompt(274), "Delete ending   at line #");
  EXPECT_EQ(DefaultPrompt(283), "Begin your message now. Words are wrapped automaticaly.");
  EXPECT_EQ(DefaultPrompt(384), "Jan");
  EXPECT_EQ(DefaultPrompt(395), "Dec");
  EXPECT_EQ(DefaultPrompt(653), "Female");
}

TEST_F(PromptTextTest, MonthNamesOfDatesComeFromTheLanguageWithoutColour) {
  LoadTexts({{384, 14, "Jnr"}, {385, 0, ""}});
  EXPECT_EQ(FormatDate("01-05-01", 4), "05-Jnr-01");
  EXPECT_EQ(FormatDate("02-05-01", 4), "05-Feb-01");
}

// A valid file of three texts; each case changes one index word and checks
// what the lookups give. Texts the index no longer describes give the default
// (or nothing), the others are still read.
TEST_F(PromptTextTest, DamagedIndexNeverReadsOutsideTheText) {
  std::vector<std::uint8_t> valid;
  const std::vector<RalText> texts = {{1, 0, "One"}, {2, 0, "Two"}, {3, 0, "Three"}};
  ASSERT_TRUE(sample_bbs::BuildRal(texts, valid).ok());
  ASSERT_EQ(valid.size(), 22u);  // count, 3 words, then texts at 8, 12 and 16

  const struct {
    const char* what;
    std::size_t at;
    std::uint16_t word;
    std::vector<std::pair<std::uint16_t, std::string>> lookups;
  } kCases[] = {
      {"text 2 starts past the end of the file", 4, 0xFFFF, {{1, "Y Yes"}, {2, "N No"}, {3, "Three"}}},
      {"text 3 starts before text 2", 6, 9, {{1, "One"}, {2, "N No"}}},
      {"text 2 has no colour byte", 6, 12, {{1, "One"}, {2, "N No"}}},
      {"the count runs past the file", 0, 40000, {{1, "One"}, {3, ""}, {39999, ""}, {40000, ""}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> damaged = valid;
    damaged[c.at] = static_cast<std::uint8_t>(c.word);
    damaged[c.at + 1] = static_cast<std::uint8_t>(c.word >> 8);
    LoadBytes(damaged);
    for (const auto& [number, expected] : c.lookups) EXPECT_EQ(PromptText(number), expected) << number;
  }

  // An index cut off by the end of the file.
  LoadBytes(std::vector<std::uint8_t>(valid.begin(), valid.begin() + 5));
  EXPECT_EQ(PromptText(1), "Y Yes");
  EXPECT_EQ(PromptText(2), "N No");
}

// Bytes of a .RAL file of count texts, size bytes long, whose index words and
// texts are placed by hand.
std::vector<std::uint8_t> RalBytes(std::uint16_t count, std::size_t size) {
  std::vector<std::uint8_t> bytes(size, 0);
  bytes[0] = static_cast<std::uint8_t>(count);
  bytes[1] = static_cast<std::uint8_t>(count >> 8);
  return bytes;
}

void PutIndexWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t textOffset) {
  const std::uint16_t word = sample_bbs::EncodeRalOffset(textOffset).value();
  bytes[at] = static_cast<std::uint8_t>(word);
  bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

void PutText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint8_t colour, const std::string& text) {
  bytes[offset] = colour;
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

TEST_F(PromptTextTest, TextsAtTheEdgesOfTheFormat) {
  // The highest offset an index word can name, with the last text ending there.
  std::vector<std::uint8_t> far = RalBytes(1, 65280 + 4);
  PutIndexWord(far, 2, 65280);
  PutText(far, 65280, 14, "Far");
  LoadBytes(far);
  EXPECT_EQ(PromptText(1), "`A14:Far");

  // A last text that runs past 64 KiB is damage: the index cannot reach it.
  std::vector<std::uint8_t> beyond = RalBytes(1, 70000);
  PutIndexWord(beyond, 2, 65000);
  PutText(beyond, 65000, 14, "Beyond");
  LoadBytes(beyond);
  EXPECT_EQ(PromptText(1), "Y Yes");

  // An index word past 64 KiB is not read, even when the file holds a
  // plausible one there.
  std::vector<std::uint8_t> bigIndex = RalBytes(40000, 90000);
  PutIndexWord(bigIndex, 2 * 35000, 100);
  PutIndexWord(bigIndex, 2 * 35001, 104);
  PutText(bigIndex, 100, 14, "Bad");
  LoadBytes(bigIndex);
  EXPECT_EQ(PromptText(35000), "");

  // More bytes than a text can hold: its first 255 characters, so filler
  // behind a short text does not cut it.
  std::vector<std::uint8_t> padded = RalBytes(1, 4 + 1 + 5 + 255);
  PutIndexWord(padded, 2, 4);
  PutText(padded, 4, 0, "Hello");
  LoadBytes(padded);
  EXPECT_EQ(PromptText(1), "Hello");

  std::vector<std::uint8_t> overlong = RalBytes(1, 4 + 1 + 300);
  PutIndexWord(overlong, 2, 4);
  PutText(overlong, 4, 0, std::string(300, 'z'));
  LoadBytes(overlong);
  EXPECT_EQ(PromptText(1), std::string(255, 'z'));
}

}  // namespace
}  // namespace portix
