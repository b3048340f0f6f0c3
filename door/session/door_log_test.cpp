#include "door/session/door_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "door/session/door_session.h"
#include "door/session/ra_config.h"
#include "platform/clock.h"
#include "platform/unprivileged_testing.h"

namespace portix {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Drive C: is a fresh temporary directory holding an empty "ra" directory; the
// clock stands at 5 March 2026, 14:07:09.
class DoorLogTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    drive = fs::temp_directory_path() / ("door_log_test_" + std::to_string(random()));
    fs::create_directories(drive / "ra");
    setenv("PORTIX_DRIVE_C", drive.c_str(), 1);
    clock.Set(platform::DosDateTime{2026, 3, 5, 4, 14, 7, 9, 0});
    platform::SetCurrentClock(&clock);
    ResetSession();
    UseLog("c:\\ra\\ra*n.log", 2);
  }
  void TearDown() override {
    platform::SetCurrentClock(nullptr);
    ResetSession();
    unsetenv("PORTIX_DRIVE_C");
    std::error_code ignored;
    fs::remove_all(drive, ignored);
  }

  static void UseLog(const std::string& name, std::uint8_t node, bool shortLines = false) {
    Session().raConfig.setLogFileName(name);
    Session().raConfig.SetU8(ra_config::kShortLogLines, shortLines ? 1 : 0);
    Session().nodeNumber = node;
  }

  fs::path drive;
  platform::FakeClock clock;
};

TEST_F(DoorLogTest, NameAsTheBbsSpellsItWithTheNodePutIn) {
  const struct {
    const char* configured;
    std::uint8_t node;
    const char* name;
  } cases[] = {
      {"c:\\ra\\ra*n.log", 2, "c:\\ra\\ra2.log"},
      {"C:\\RA\\RA*N.LOG", 12, "C:\\RA\\RA12.LOG"},
      {"c:\\ra\\*n*N.log", 3, "c:\\ra\\3*N.log"},  // only the first one
      {"c:\\ra\\System.log", 3, "c:\\ra\\System.log"},
  };
  for (const auto& c : cases) {
    UseLog(c.configured, c.node);
    EXPECT_EQ(LogFileName(), c.name) << c.configured;
  }
}

TEST_F(DoorLogTest, MissingLogIsCreatedUnderTheNodesNameAsTheBbsSpellsIt) {
  EXPECT_EQ(WriteLog("Carrier lost."), 0);
  clock.AdvanceMs(1000);
  EXPECT_EQ(WriteLog("Second."), 0);
  EXPECT_FALSE(fs::exists(drive / "ra" / "RA2.LOG"));  // the BBS would keep a log of its own there
  EXPECT_EQ(ReadFile(drive / "ra" / "ra2.log"),
            "> 05-Mar 14:07:09 RA02 Carrier lost.\r\n"
            "> 05-Mar 14:07:10 RA02 Second.\r\n");
}

TEST_F(DoorLogTest, LineFormats) {
  const struct {
    std::uint8_t node;
    bool shortLines;
    std::string text;
    std::string line;
  } cases[] = {
      {3, false, "Carrier lost.", "> 05-Mar 14:07:09 RA03 Carrier lost.\r\n"},
      {12, false, "Carrier lost.", "> 05-Mar 14:07:09 RA12 Carrier lost.\r\n"},
      {3, true, "Carrier lost.", "> 14:07:09  Carrier lost.\r\n"},
      {12, true, "", "> 14:07:09  \r\n"},
      // Written as it is: no output codes are interpreted.
      {1, false, "`07 \x0BO \x01", "> 05-Mar 14:07:09 RA01 `07 \x0BO \x01\r\n"},
      {1, true, std::string(300, 'x'), "> 14:07:09  " + std::string(255, 'x') + "\r\n"},
  };
  for (const auto& c : cases) {
    UseLog("c:\\ra\\format.log", c.node, c.shortLines);
    fs::remove(drive / "ra" / "format.log");
    EXPECT_EQ(WriteLog(c.text), 0);
    EXPECT_EQ(ReadFile(drive / "ra" / "format.log"), c.line) << c.text;
  }
}

TEST_F(DoorLogTest, ExistingLogIsAppendedToUnderItsOwnSpelling) {
  const std::string earlier = "> 05-Mar 14:00:00 RA01 Other node.\r\n";
  WriteFile(drive / "ra" / "ra2.log", earlier);
  EXPECT_EQ(WriteLog("Carrier lost."), 0);
  EXPECT_EQ(ReadFile(drive / "ra" / "ra2.log"), earlier + "> 05-Mar 14:07:09 RA02 Carrier lost.\r\n");
  EXPECT_FALSE(fs::exists(drive / "ra" / "RA2.LOG"));
}

TEST_F(DoorLogTest, UnwritableLogLosesTheLineQuietly) {
  fs::create_directory(drive / "ra" / "RA2.LOG");  // a directory where the log should be
  EXPECT_NE(WriteLog("Carrier lost."), 0);
  EXPECT_TRUE(fs::is_directory(drive / "ra" / "RA2.LOG"));

  UseLog("c:\\nowhere\\ra.log", 2);
  EXPECT_NE(WriteLog("Carrier lost."), 0);
  EXPECT_FALSE(fs::exists(drive / "nowhere"));
}

TEST_F(DoorLogTest, ReadOnlyLogIsLeftAlone) {
  const std::string earlier = "> 05-Mar 14:00:00 RA01 Other node.\r\n";
  WriteFile(drive / "ra" / "RA2.LOG", earlier);
  fs::permissions(drive / "ra" / "RA2.LOG", fs::perms::owner_read | fs::perms::group_read);
  platform::RunAsUnprivilegedUser({drive, drive / "ra", drive / "ra" / "RA2.LOG"},
                                  [] { EXPECT_NE(WriteLog("Carrier lost."), 0); });
  EXPECT_EQ(ReadFile(drive / "ra" / "RA2.LOG"), earlier);
}

TEST_F(DoorLogTest, LinesOfConcurrentWritersNeverInterleave) {
  constexpr int kWriters = 4;
  constexpr int kLines = 200;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([w] {
      for (int i = 0; i < kLines; ++i) WriteLog("writer " + std::to_string(w) + " " + std::string(150, 'a' + w));
    });
  }
  for (auto& writer : writers) writer.join();

  std::set<std::string> expected;
  for (int w = 0; w < kWriters; ++w) {
    expected.insert("> 05-Mar 14:07:09 RA02 writer " + std::to_string(w) + " " + std::string(150, 'a' + w) + "\r");
  }
  std::istringstream log(ReadFile(drive / "ra" / "ra2.log"));
  int lines = 0;
  for (std::string line; std::getline(log, line); ++lines) EXPECT_TRUE(expected.count(line)) << line;
  EXPECT_EQ(lines, kWriters * kLines);
}

TEST_F(DoorLogTest, RuntimeErrorLineShowsTheLocationInHex) {
  UseLog("c:\\ra\\err.log", 3, true);
  ReportRuntimeError(201, 0x0A3F, 0x01C4);
  ReportRuntimeError(100, 0xFFFF, 0x0000);
  EXPECT_EQ(ReadFile(drive / "ra" / "err.log"),
            "> 14:07:09  Runtime error 201 at 0A3F:01C4 within door, back to the BBS.\r\n"
            "> 14:07:09  Runtime error 100 at FFFF:0000 within door, back to the BBS.\r\n");
}

}  // namespace
}  // namespace portix
