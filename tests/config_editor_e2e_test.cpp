// zonepick-config, the real binary, on real files: what it shows, what it
// sets and what it refuses, byte for byte; and a door that reads what it set.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/unprivileged_testing.h"
#include "tests/door_call.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string EditorBinary() { return BuildDir() + "/tools/config/zonepick-config"; }

// The sample door's values (12 rows of 40 columns at column 6, row 7; light
// gray on black, the bar yellow on blue), as a sysop's file may hold them:
// reserved bytes someone filled, and four bytes past the record.
std::string SampleFile() {
  std::string bytes = {12, 40, 7, 0, 14, 1, 6, 7};
  for (int i = 0; i < 28; ++i) bytes += static_cast<char>(0xA0 + i);
  return bytes + "TAIL";
}

// The 36 bytes a new file gets.
const std::string kSampleRecord = std::string{12, 40, 7, 0, 14, 1, 6, 7} + std::string(28, '\0');

const std::string kNotChanged = "zonepick-config: ZONEPICK.CFG not changed\n";

class ConfigEditorE2eTest : public ::testing::Test {
 protected:
  DoorResult Run(std::vector<std::string> args) const {
    DoorCommand command;
    command.program = EditorBinary();
    command.args = std::move(args);
    command.directory = dir.path();
    return RunDoor(command);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  const std::string cfg = dir / "ZONEPICK.CFG";
};

TEST_F(ConfigEditorE2eTest, SettingsItTakesAndSettingsItRefuses) {
  struct Change {
    std::size_t offset;
    std::uint8_t value;
  };
  struct Case {
    std::vector<std::string> settings;
    std::vector<Change> changes;  // none for a refusal
    std::string message;          // in the refusal; empty when taken
  };
  const std::string layout = "the door cannot use this layout: ";
  const Case cases[] = {
      {{"rows=10"}, {{0, 10}}, ""},
      {{"rows=5", "rows=6"}, {{0, 6}}, ""},  // the later one wins
      // Checked once all are set: the list may move to where only its new
      // width fits, whichever comes first.
      {{"column=50", "width=30"}, {{6, 50}, {1, 30}}, ""},
      {{"width=30", "column=50"}, {{6, 50}, {1, 30}}, ""},
      {{"row=1", "rows=23"}, {{7, 1}, {0, 23}}, ""},  // the page indicator on row 25
      {{"width=1", "column=79"}, {{1, 1}, {6, 79}}, ""},
      {{"normal-fg=white", "normal-bg=blue", "bar-fg=yellow+blink", "bar-bg=lightgray"},
       {{2, 15}, {3, 1}, {4, 142}, {5, 7}}, ""},
      {{"normal-fg=200", "bar-bg=3", "BAR-FG=LightCyan", "normal-bg=Black"}, {{2, 200}, {5, 3}, {4, 11}, {3, 0}}, ""},
      {{"rows=12", "bar-fg=yellow"}, {}, ""},  // as it was: nothing to write

      {{"rows=0"}, {}, layout + "0 rows of 40 columns at column 6, row 7, the page indicator on row 8"},
      {{"width=0"}, {}, layout},
      {{"column=0"}, {}, layout},
      {{"row=0"}, {}, layout},
      {{"column=41"}, {}, layout + "12 rows of 40 columns at column 41"},
      {{"rows=18"}, {}, layout + "18 rows of 40 columns at column 6, row 7, the page indicator on row 26"},
      {{"row=13", "rows=12"}, {}, layout},
      {{"rows=10", "colour=red"}, {}, "colour=red: no such field (the fields: rows, width, column, row, normal-fg, "
                                      "normal-bg, bar-fg, bar-bg)"},
      {{"rows=256"}, {}, "rows=256: rows takes a number from 0 to 255"},
      {{"rows=abc"}, {}, "rows=abc: rows takes a number from 0 to 255"},
      {{"rows=-1"}, {}, "rows=-1: rows takes a number"},
      {{"rows="}, {}, "rows=: rows takes a number"},
      {{"=5"}, {}, "=5: no such field"},
      {{"rows"}, {}, "rows: not a setting (name=value)"},
      {{"--help"}, {}, "--help: not a setting (name=value)"},
      {{"normal-bg=yellow"}, {}, "normal-bg=yellow: normal-bg takes a background colour"},
      {{"bar-bg=8"}, {}, "bar-bg=8: bar-bg takes a background colour"},
      {{"bar-fg=purple"}, {}, "bar-fg=purple: bar-fg takes a colour"},
      {{"bar-fg=256"}, {}, "bar-fg=256: bar-fg takes a colour"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& setting : c.settings) trace += setting + " ";
    SCOPED_TRACE(trace);
    WriteFile(cfg, SampleFile());
    std::vector<std::string> args = {"ZONEPICK.CFG"};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    const DoorResult result = Run(args);
    std::string expected = SampleFile();
    for (const Change& change : c.changes) expected[change.offset] = static_cast<char>(change.value);
    EXPECT_EQ(ReadFile(cfg), expected);
    EXPECT_EQ(result.out, "");
    if (c.message.empty()) {
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_NE(result.err.find("zonepick-config: " + c.message), std::string::npos) << result.err;
      EXPECT_TRUE(result.err.ends_with(kNotChanged)) << result.err;
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"ZONEPICK.CFG"});
  }
}

TEST_F(ConfigEditorE2eTest, EveryWrongSettingIsNamed) {
  WriteFile(cfg, SampleFile());
  const DoorResult result = Run({"ZONEPICK.CFG", "rows=abc", "width=30", "bar-bg=white", "colour=red"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "zonepick-config: rows=abc: rows takes a number from 0 to 255\n"
            "zonepick-config: bar-bg=white: bar-bg takes a background colour: black, blue, green, cyan, red, magenta, "
            "brown, lightgray or a number from 0 to 7\n"
            "zonepick-config: colour=red: no such field (the fields: rows, width, column, row, normal-fg, normal-bg, "
            "bar-fg, bar-bg)\n" +
                kNotChanged);
  EXPECT_EQ(ReadFile(cfg), SampleFile());
}

TEST_F(ConfigEditorE2eTest, ShowsEveryFieldInLinesItTakesBack) {
  std::string bytes = SampleFile();
  bytes[2] = 30;         // a foreground with bit 4 set: no name
  bytes[4] = 128 + 14;   // blinking yellow
  bytes[5] = 6;
  WriteFile(cfg, bytes);
  const DoorResult shown = Run({"ZONEPICK.CFG"});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(shown.out,
            "rows=12\nwidth=40\ncolumn=6\nrow=7\nnormal-fg=30\nnormal-bg=black\nbar-fg=yellow+blink\nbar-bg=brown\n");
  EXPECT_EQ(ReadFile(cfg), bytes);

  // Those lines set on another file give it the same fields.
  const std::string other = dir / "OTHER.CFG";
  WriteFile(other, std::string(36, '\x01'));
  std::vector<std::string> args = {"OTHER.CFG"};
  for (std::size_t at = 0, end; (end = shown.out.find('\n', at)) != std::string::npos; at = end + 1) {
    args.push_back(shown.out.substr(at, end - at));
  }
  ASSERT_EQ(Run(args).exitCode, 0);
  EXPECT_EQ(ReadFile(other), bytes.substr(0, 8) + std::string(28, '\x01'));
}

TEST_F(ConfigEditorE2eTest, FilesTheDoorCannotReadAreRefusedAndLeftAlone) {
  fs::create_directory(dir / "SUB");
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // of ZONEPICK.CFG; none: no file
    std::vector<std::string> args;
    std::string out;
    std::string err;
  };
  std::string unusable = SampleFile();
  unusable[0] = 0;
  const Case cases[] = {
      {"missing, shown", std::nullopt, {"ZONEPICK.CFG"}, "",
       "zonepick-config: ZONEPICK.CFG: no such file (setting a field makes it)\n"},
      {"missing, a wrong setting", std::nullopt, {"ZONEPICK.CFG", "rows=99"}, "",
       "zonepick-config: the door cannot use this layout: 99 rows of 40 columns at column 6, row 7, the page "
       "indicator on row 107. The list and its page indicator must fit the 80 x 25 screen: column + width at most "
       "80, row + rows + 1 at most 25, rows, width, column and row at least 1.\n"
       "zonepick-config: ZONEPICK.CFG not made\n"},
      {"35 bytes, shown", SampleFile().substr(0, 35), {"ZONEPICK.CFG"}, "",
       "zonepick-config: ZONEPICK.CFG: 35 bytes, shorter than the 36 bytes the door reads\n"},
      {"empty, set", std::string(), {"ZONEPICK.CFG", "rows=10"}, "",
       "zonepick-config: ZONEPICK.CFG: 0 bytes, shorter than the 36 bytes the door reads\n" + kNotChanged},
      {"unusable, shown", unusable, {"ZONEPICK.CFG"},
       "rows=0\nwidth=40\ncolumn=6\nrow=7\nnormal-fg=lightgray\nnormal-bg=black\nbar-fg=yellow\nbar-bg=blue\n",
       "zonepick-config: the door cannot use this layout: 0 rows of 40 columns"},
      {"a directory", std::nullopt, {"SUB", "rows=10"}, "", "zonepick-config: SUB: not a regular file\nzonepick-config: SUB not changed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(cfg);
    if (c.bytes) WriteFile(cfg, *c.bytes);
    const DoorResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, c.out);
    EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
    EXPECT_EQ(fs::exists(cfg), c.bytes.has_value());
    if (c.bytes) {
      EXPECT_EQ(ReadFile(cfg), *c.bytes);
    }
  }
}

TEST_F(ConfigEditorE2eTest, AMissingFileIsMadeWithTheSampleValues) {
  const DoorResult result = Run({"ZONEPICK.CFG", "bar-fg=white", "bar-bg=red"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  std::string expected = kSampleRecord;
  expected[4] = 15;
  expected[5] = 4;
  EXPECT_EQ(ReadFile(cfg), expected);
  EXPECT_EQ(Entries(), std::vector<std::string>{"ZONEPICK.CFG"});
}

// The door finds its configuration under any letter case; so does the editor,
// and the file keeps its permissions.
TEST_F(ConfigEditorE2eTest, EditsTheFileTheDoorReadsKeepingItsPermissions) {
  const std::string lower = dir / "zonepick.cfg";
  WriteFile(lower, SampleFile());
  ASSERT_EQ(chmod(lower.c_str(), 0640), 0);
  const DoorResult result = Run({"ZONEPICK.CFG", "rows=10"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::string expected = SampleFile();
  expected[0] = 10;
  EXPECT_EQ(ReadFile(lower), expected);
  EXPECT_EQ(fs::status(lower).permissions(), fs::perms(0640));
  EXPECT_EQ(Entries(), std::vector<std::string>{"zonepick.cfg"});
}

TEST_F(ConfigEditorE2eTest, AReadOnlyFileIsNotSet) {
  WriteFile(cfg, SampleFile());
  ASSERT_EQ(chmod(cfg.c_str(), 0444), 0);
  platform::RunAsUnprivilegedUser({dir.path(), cfg}, [this] {
    const DoorResult result = Run({"ZONEPICK.CFG", "rows=10"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "zonepick-config: ZONEPICK.CFG: not writable: Permission denied\n" + kNotChanged);
  });
  EXPECT_EQ(ReadFile(cfg), SampleFile());
}

TEST_F(ConfigEditorE2eTest, HelpAndVersionAreTheOnlyOptions) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string outStart;
    std::string errStart;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: zonepick-config FILE [name=value...]\n", ""},
      {{"--version"}, 0, "zonepick-config 1.0.0 (PORTIX 3.00)\n", ""},
      {{}, 1, "", "Usage: zonepick-config FILE [name=value...]\n"},
      {{"--HELP"}, 1, "", "zonepick-config: --HELP: no such file"},
      {{"-h"}, 1, "", "zonepick-config: -h: no such file"},
      {{"--version", "rows=10"}, 0, "zonepick-config 1.0.0 (PORTIX 3.00)\n", ""},
      {{"--help", "ZONEPICK.CFG"}, 0, "Usage: zonepick-config FILE [name=value...]\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no words" : c.args[0]);
    const DoorResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_TRUE(result.out.starts_with(c.outStart)) << result.out;
    if (c.outStart.empty()) {
      EXPECT_EQ(result.out, "");
    }
    EXPECT_TRUE(result.err.starts_with(c.errStart)) << result.err;
    if (c.errStart.empty()) {
      EXPECT_EQ(result.err, "");
    }
  }
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(Run({"--version"}).out, "zonepick-config 1.0.0 (PORTIX 3.00)\n");
}

// What the editor sets is where and how the door draws its list.
TEST_F(ConfigEditorE2eTest, TheDoorDrawsTheListWhereItWasSet) {
  sample_bbs::SampleBbsOptions options;
  options.directory = dir / "bbs";
  options.baudRate = 38400;
  sample_bbs::SampleBbs bbs;
  ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, bbs).ok());
  DoorCommand edit;
  edit.program = EditorBinary();
  edit.args = {(bbs.doorDir / "ZONEPICK.CFG").string(), "rows=5", "width=20", "column=30", "row=3",
               "bar-fg=white", "bar-bg=red", "normal-fg=lightgreen"};
  edit.directory = dir.path();
  const DoorResult edited = RunDoor(edit);
  ASSERT_EQ(edited.exitCode, 0) << edited.err;

  fs::create_symlink(ZonepickBinary(), bbs.doorDir / "zonepick");
  const std::string screen = dir / "screen";
  DoorCommand door;
  door.program = (bbs.doorDir / "zonepick").string();
  door.directory = bbs.nodeDir.string();
  door.env = {{"RA", bbs.systemDir.string()}, {"PORTIX_LOCAL", "none"}, {"PORTIX_VIDEO", screen}};
  DoorCall call(door);
  ASSERT_TRUE(call.ReadUntilList());
  // The bar on the first row at column 30, row 3 (white on red); the next
  // row light green on black; the indicator on row 3 + 5 + 1.
  bool drawn = false;
  for (auto deadline = std::chrono::steady_clock::now() + 10s; !drawn && std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(10ms)) {
    const ScreenFile sysop(screen);
    drawn = sysop.Attr(30, 3) == 0x4F && sysop.Attr(49, 3) == 0x4F && sysop.Attr(30, 4) == 0x0A &&
            sysop.Row(9).find("[Page 1 of ") == 29;
  }
  EXPECT_TRUE(drawn) << ScreenFile(screen).Dump();
  call.Press("\x1B");
  EXPECT_EQ(call.End().exitCode, 0);
}

}  // namespace
}  // namespace e2e
