// --help and --version of every program, run as a sysop would try them: from
// a node directory of a working BBS, with every setting a door reads. They
// answer on standard output with exit code 0 and start nothing: no log, no
// screen file, the caller's record untouched. Other spellings are no options:
// the door takes them as words.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Program {
  std::string path;  // in the build tree
  std::string name;
};

std::vector<Program> Programs() {
  return {{"picker/zonepick", "zonepick"},
          {"tools/monitor/zonepick-monitor", "zonepick-monitor"},
          {"tools/config/zonepick-config", "zonepick-config"},
          {"examples/showfile", "showfile"},
          {"credits/credits", "credits"}};
}

// The settings the README's tables list: their first cells, RA, COMSPEC and
// the PORTIX_ names.
std::set<std::string> ReadmeSettings() {
  std::set<std::string> settings;
  const std::string readme = ReadFile(std::string(PORTIX_SOURCE_DIR) + "/README.md");
  const std::regex row(R"(\n\| `(RA|COMSPEC|PORTIX_[A-Z_]+)` \|)");
  for (std::sregex_iterator at(readme.begin(), readme.end(), row), end; at != end; ++at) settings.insert((*at)[1]);
  return settings;
}

class ProgramOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_bbs::SampleBbsOptions options;
    options.directory = dir.path();
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, bbs).ok());
    exitInfo = ReadFile((bbs.nodeDir / "EXITINFO.BBS").string());
  }

  // As the BBS would start it, linked into the door's directory.
  DoorResult Run(const Program& program, const std::vector<std::string>& args) {
    const fs::path link = bbs.doorDir / program.name;
    if (!fs::exists(link)) fs::create_symlink(BuildDir() + "/" + program.path, link);
    DoorCommand command;
    command.program = link.string();
    command.args = args;
    command.directory = bbs.nodeDir.string();
    command.env = {{"RA", bbs.systemDir.string()}, {"PORTIX_LOCAL", "none"}, {"PORTIX_VIDEO", screenFile()}};
    return RunDoor(command);
  }
  std::string screenFile() const { return dir / "screen.bin"; }

  // Nothing of the BBS was used.
  void ExpectNothingStarted() {
    EXPECT_FALSE(fs::exists(bbs.systemDir / "RA.LOG"));
    EXPECT_FALSE(fs::exists(bbs.doorDir / "PORTIX.LOG"));
    EXPECT_FALSE(fs::exists(screenFile()));
    EXPECT_EQ(ReadFile((bbs.nodeDir / "EXITINFO.BBS").string()), exitInfo);
  }

  TempDir dir;
  sample_bbs::SampleBbs bbs;
  std::string exitInfo;
};

TEST_F(ProgramOptionsTest, EveryProgramAnswersHelpAndVersionWithoutStartingAnything) {
  for (const Program& program : Programs()) {
    SCOPED_TRACE(program.name);
    const DoorResult help = Run(program, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: " + program.name + " ") || help.out.starts_with("Usage: " + program.name + "\n"))
        << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const DoorResult version = Run(program, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, program.name + " 1.0.0 (PORTIX 3.00)\n");
    EXPECT_EQ(version.err, "");
    ExpectNothingStarted();
  }
}

// The door's usage names its four words, every setting of the README and
// where the README lies.
TEST_F(ProgramOptionsTest, TheDoorsUsageNamesItsWordsItsSettingsAndTheReadme) {
  const DoorResult help = Run(Programs()[0], {"--help"});
  for (const char* word : {"FILE", "MAIL", "AREA", "CENTER"}) {
    EXPECT_TRUE(std::regex_search(help.out, std::regex(std::string("\n  ") + word + " "))) << word << "\n" << help.out;
  }
  const std::set<std::string> settings = ReadmeSettings();
  EXPECT_TRUE(settings.contains("RA") && settings.contains("COMSPEC") && settings.contains("PORTIX_PORT"))
      << "the README's settings table was not found";
  for (const std::string& setting : settings) {
    EXPECT_NE(help.out.find("\n  " + setting + " "), std::string::npos) << setting << "\n" << help.out;
  }
  EXPECT_NE(help.out.find("\nThe README: "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("share/doc/zonepick/README.md"), std::string::npos) << help.out;
}

// Only "--help" and "--version", as the first word: any other spelling, or
// either after a word, is one of the door's words, which ends as a door
// does where it finds no BBS.
TEST_F(ProgramOptionsTest, OtherSpellingsAreTheDoorsWords) {
  const std::vector<std::vector<std::string>> cases = {
      {"--HELP"}, {"-help"}, {"/help"}, {"-h"}, {"-V"}, {"--Version"}, {"MAIL", "--help"}, {"AREA", "--version"}};
  fs::remove(bbs.systemDir / "CONFIG.RA");
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front());
    const DoorResult result = Run(Programs()[0], args);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.find("Usage:"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("No BBS system detected, halting !"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace e2e
