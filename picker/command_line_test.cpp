#include "picker/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace zonepick {
namespace {

TEST(CommandLineTest, WordsInOrder) {
  struct Case {
    std::vector<std::string_view> words;
    ListKind listKind;
    bool skipGroups;
    bool centred;
    std::vector<std::string_view> unknown;  // as written, for the log
  };
  const Case cases[] = {
      {{}, ListKind::Files, false, false, {}},
      {{"-mail", "/area", "center"}, ListKind::Messages, true, true, {}},
      {{"MAIL", "FILE"}, ListKind::Files, false, false, {}},
      {{"FILE", "MAIL"}, ListKind::Messages, false, false, {}},
      {{"--MAIL"}, ListKind::Files, false, false, {"--MAIL"}},   // only one leading "-" goes
      {{"//AREA", "-/CENTER"}, ListKind::Files, false, false, {"//AREA", "-/CENTER"}},
      {{"Mail", "nonsense", "", "-", "cEnTeR"}, ListKind::Messages, false, true, {"nonsense", "-"}},
      {{"MAILBOX", "/mial", "AREAS"}, ListKind::Files, false, false, {"MAILBOX", "/mial", "AREAS"}},
  };
  for (const Case& c : cases) {
    PickerOptions options = ParseCommandLine(c.words);
    SCOPED_TRACE(c.words.empty() ? "(none)" : std::string(c.words.front()));
    EXPECT_EQ(options.listKind, c.listKind);
    EXPECT_EQ(options.skipGroups, c.skipGroups);
    EXPECT_EQ(options.centred, c.centred);
    EXPECT_EQ(options.unknownWords, c.unknown);
  }
}

// The word goes into the log as written, but a control character in it (a
// caller's data the BBS put into the door's command line) cannot start a
// line of its own there.
TEST(CommandLineTest, UnknownWordLogLine) {
  const struct {
    std::string_view word;
    std::string line;
  } cases[] = {
      {"MIAL", "Unknown word MIAL ignored."},
      {"/mial", "Unknown word /mial ignored."},
      {"A\r\nRA01 forged", "Unknown word A??RA01 forged ignored."},
      {"tab\there\x7F\x1B[2J", "Unknown word tab?here??[2J ignored."},
      {"\x82t\xE9", "Unknown word \x82t\xE9 ignored."},  // code page 437 letters stay
  };
  for (const auto& c : cases) EXPECT_EQ(UnknownWordLogLine(c.word), c.line);
}

}  // namespace
}  // namespace zonepick
