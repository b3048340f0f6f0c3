#include "door/language/language_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "door/language/language_state.h"
#include "door/language/language_testing.h"
#include "door/language/prompt_text.h"
#include "door/session/door_session.h"
#include "platform/dos_file.h"
#include "tools/sample_bbs/language_table.h"
#include "tools/sample_bbs/ral_file.h"

namespace portix {
namespace {

using platform::DosFile;
using platform::FileAccess;
using platform::FileSharing;
using testing::CaptureOutput;
using testing::LanguageBbs;

const std::string kTryLanguage1 = "Unable to use requested .RAL file. Trying language 1.\r\n";
const std::string kTryDefault = "Unable to use language 1. Trying <default>\r\n";
const std::string kNoFile = "WARNING: Unable to open any .RAL file. Some text may be suppressed!";

// A .RAL file whose prompt 10 says which file it is.
void WriteMarkedRal(const LanguageBbs& bbs, const std::string& name) {
  const std::vector<sample_bbs::RalText> texts = {{10, 0, "from " + name}};
  ASSERT_TRUE(sample_bbs::WriteRal(bbs.Path(name), texts).ok());
}

void WriteTable(const LanguageBbs& bbs, const std::string& name,
                const std::vector<sample_bbs::LanguageSpec>& records) {
  ASSERT_TRUE(sample_bbs::WriteLanguageRa(bbs.Path(name), records).ok());
}

struct ChainCase {
  const char* what;
  std::uint8_t callerLanguage;
  std::function<void(LanguageBbs&)> setUp;
  const char* lockedFile;          // held by another writer during the load, or nullptr
  std::vector<std::string> lines;  // shown with start-up warnings on
  bool logged;
  std::uint8_t language;           // the caller's language afterwards
  std::string recordName;
  std::string textDir;
  std::string prompt10;
};

std::vector<ChainCase> ChainCases() {
  return {
      {"language 0 means language 1", 0,
       [](LanguageBbs& bbs) {
         WriteMarkedRal(bbs, "ONE.RAL");
         WriteTable(bbs, "node/LANGUAGE.RA", {{"One", bbs.Path("ONE.RAL"), "/txt/one/"}});
       },
       nullptr, {}, false, 1, "One", "/txt/one/", "from ONE.RAL"},
      {"the start directory's table comes first", 2,
       [](LanguageBbs& bbs) {
         WriteMarkedRal(bbs, "ONE.RAL");
         WriteMarkedRal(bbs, "TWO.RAL");
         WriteTable(bbs, "node/LANGUAGE.RA", {{"One", bbs.Path("ONE.RAL"), ""}, {"Two", bbs.Path("TWO.RAL"), ""}});
         WriteTable(bbs, "ra/LANGUAGE.RA", {{"Other", bbs.Path("ONE.RAL"), ""}, {"Other", bbs.Path("ONE.RAL"), ""}});
       },
       nullptr, {}, false, 2, "Two", "", "from TWO.RAL"},
      {"a language beyond the table falls back to language 1", 5,
       [](LanguageBbs& bbs) {
         WriteMarkedRal(bbs, "ONE.RAL");
         WriteTable(bbs, "ra/LANGUAGE.RA",
                    {{"One", bbs.Path("ONE.RAL"), ""}, {"Two", bbs.Path("ONE.RAL"), ""}, {"Three", "", ""}});
       },
       nullptr, {kTryLanguage1}, false, 5, "One", "", "from ONE.RAL"},
      {"records without their files leave the default file", 2,
       [](LanguageBbs& bbs) {
         WriteMarkedRal(bbs, "ENGLISH.RAL");
         WriteTable(bbs, "ra/LANGUAGE.RA",
                    {{"One", bbs.Path("GONE1.RAL"), "/txt/one/"}, {"Two", bbs.Path("GONE2.RAL"), "/txt/two/"}});
         Language().defaultLanguageFile = "  " + bbs.Path("ENGLISH.RAL") + " ";
       },
       nullptr, {kTryLanguage1, kTryDefault}, false, 1, "Default", "/txt/one/",
       "from ENGLISH.RAL"},
      {"a file another program holds locked is unusable", 1,
       [](LanguageBbs& bbs) {
         WriteMarkedRal(bbs, "ONE.RAL");
         WriteMarkedRal(bbs, "ENGLISH.RAL");
         WriteTable(bbs, "node/LANGUAGE.RA", {{"One", bbs.Path("ONE.RAL"), ""}});
         Language().defaultLanguageFile = bbs.Path("ENGLISH.RAL");
       },
       "ONE.RAL", {kTryLanguage1, kTryDefault}, false, 1, "Default", "", "from ENGLISH.RAL"},
      {"no file at all", 3,
       [](LanguageBbs& bbs) { Language().defaultLanguageFile = bbs.Path("ENGLISH.RAL"); },
       nullptr, {kTryLanguage1, kTryDefault, kNoFile + "\r\n"}, true, 1, "Default", "", ""},
  };
}

std::string Replace(std::string text, const std::string& marker, const std::string& by) {
  if (std::size_t at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), by);
  return text;
}

TEST(LoadLanguageTest, FallbackChain) {
  for (bool warnings : {true, false}) {
    for (const ChainCase& c : ChainCases()) {
      SCOPED_TRACE(std::string(c.what) + (warnings ? ", with warnings" : ", silent"));
      LanguageBbs bbs;
      Session().showStartupWarnings = warnings;
      Session().exitInfo.setLanguage(c.callerLanguage);
      c.setUp(bbs);
      std::optional<DosFile> lock;
      if (c.lockedFile) {
        lock = DosFile::Open(bbs.Path(c.lockedFile), FileAccess::ReadWrite, FileSharing::DenyAll);
        ASSERT_TRUE(lock);
      }
      const std::string defaultFile = Language().defaultLanguageFile;

      CaptureOutput output;
      LoadLanguage();

      std::string expected;
      if (warnings) {
        for (const std::string& line : c.lines) expected += Replace(line, "<default>", defaultFile);
      }
      EXPECT_EQ(output.text(), expected);
      EXPECT_EQ(Session().exitInfo.language(), c.language);
      EXPECT_EQ(Language().languageRecord.name(), c.recordName);
      EXPECT_EQ(Language().languageRecord.textDir(), c.textDir);
      EXPECT_EQ(PromptText(10), c.prompt10);
      EXPECT_EQ(Language().promptCount, c.prompt10.empty() ? 0 : 10);

      const std::string log = bbs.Read("ra/RA.LOG");
      if (warnings && c.logged) {
        EXPECT_NE(log.find(kNoFile + "\r\n"), std::string::npos) << log;
      } else {
        EXPECT_EQ(log, "");
      }
    }
  }
}

TEST(LoadLanguageTest, WithoutAnyFileTheDoorRunsOnDefaults) {
  LanguageBbs bbs;
  Session().showStartupWarnings = false;
  Language().defaultLanguageFile = bbs.Path("ENGLISH.RAL");
  LoadLanguage();
  EXPECT_EQ(Language().promptCount, 0);
  EXPECT_FALSE(Language().promptFile);
  EXPECT_EQ(Language().languageRecord.ralPath(), bbs.Path("ENGLISH.RAL"));
  EXPECT_EQ(PromptText(64), "Sorry, daily time limit exceeded -- call back tomorrow.");
  EXPECT_EQ(PromptText(473), "");
}

TEST(LoadLanguageTest, ChosenFileStaysOpenAgainstWritersUntilClosed) {
  LanguageBbs bbs;
  WriteMarkedRal(bbs, "ONE.RAL");
  WriteTable(bbs, "node/LANGUAGE.RA", {{"One", bbs.Path("ONE.RAL"), ""}});
  LoadLanguage();
  ASSERT_EQ(Language().promptCount, 10);

  EXPECT_FALSE(DosFile::Open(bbs.Path("ONE.RAL"), FileAccess::ReadWrite, FileSharing::DenyAll));
  EXPECT_TRUE(DosFile::Open(bbs.Path("ONE.RAL"), FileAccess::Read, FileSharing::DenyWrite));

  CloseLanguage();
  EXPECT_EQ(Language().promptCount, 0);
  EXPECT_EQ(PromptText(10), "");
  EXPECT_TRUE(DosFile::Open(bbs.Path("ONE.RAL"), FileAccess::ReadWrite, FileSharing::DenyAll));
  CloseLanguage();
  EXPECT_EQ(Language().promptCount, 0);
}

TEST(OpenLanguageTest, ReadsTheRecordAndChecksItsFile) {
  LanguageBbs bbs;
  WriteMarkedRal(bbs, "ONE.RAL");
  WriteTable(bbs, "ra/LANGUAGE.RA", {{"One", bbs.Path("ONE.RAL"), "/txt/"}, {"Two", bbs.Path("GONE.RAL"), ""}});
  EXPECT_TRUE(OpenLanguage(1));
  EXPECT_EQ(Language().languageRecord.name(), "One");
  EXPECT_FALSE(OpenLanguage(2));
  EXPECT_EQ(Language().languageRecord.name(), "Two");  // read even though its file is missing
  EXPECT_FALSE(OpenLanguage(3));
  EXPECT_EQ(Language().languageRecord.name(), "Two");
  EXPECT_FALSE(OpenLanguage(0));
  EXPECT_EQ(Language().promptCount, 0);  // only LoadLanguage opens the texts
}

TEST(LoadLanguageDeathTest, UnreadableTextCountIsARunTimeError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LanguageBbs bbs;
  bbs.WriteBytes("SHORT.RAL", {7});
  WriteTable(bbs, "node/LANGUAGE.RA", {{"Short", bbs.Path("SHORT.RAL"), ""}});
  EXPECT_EXIT(LoadLanguage(), ::testing::ExitedWithCode(100), "");
}

}  // namespace
}  // namespace portix
