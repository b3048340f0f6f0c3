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
  };
  const Case cases[] = {
      {{}, ListKind::Files, false, false},
      {{"-mail", "/area", "center"}, ListKind::Messages, true, true},
      {{"MAIL", "FILE"}, ListKind::Files, false, false},
      {{"FILE", "MAIL"}, ListKind::Messages, false, false},
      {{"--MAIL"}, ListKind::Files, false, false},   // only one leading "-" goes
      {{"//AREA", "-/CENTER"}, ListKind::Files, false, false},
      {{"Mail", "nonsense", "", "-", "cEnTeR"}, ListKind::Messages, false, true},
      {{"MAILBOX", "AREAS"}, ListKind::Files, false, false},
  };
  for (const Case& c : cases) {
    PickerOptions options = ParseCommandLine(c.words);
    SCOPED_TRACE(c.words.empty() ? "(none)" : std::string(c.words.front()));
    EXPECT_EQ(options.listKind, c.listKind);
    EXPECT_EQ(options.skipGroups, c.skipGroups);
    EXPECT_EQ(options.centred, c.centred);
  }
}

}  // namespace
}  // namespace zonepick
