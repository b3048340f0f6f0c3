#include "door/session/bbs_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "door/session/door_session.h"
#include "door/session/session_testing.h"
#include "platform/dos_file.h"

namespace portix {
namespace {

using testing::CaptureOutput;
using testing::TempBbsDir;

class BbsConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSession();
    Session().startDir = bbs.dir("node1");
    Session().bbsFound = true;
    unsetenv("RA");
    unsetenv("ELEBBS");
  }
  void TearDown() override {
    unsetenv("RA");
    unsetenv("ELEBBS");
  }

  RaConfig Config(std::uint16_t version, const std::string& systemPath, const std::string& name) {
    RaConfig config;
    config.SetU16(ra_config::kConfigVersion, version);
    config.SetText(ra_config::kSystemPath, 60, systemPath);
    config.SetText(ra_config::kBbsName, 30, name);
    return config;
  }

  TempBbsDir bbs;
};

TEST_F(BbsConfigTest, StartDirectoryConfigWinsAndNamesTheSystemDirectory) {
  const std::string system = bbs.dir("ra");
  bbs.WriteRecord("ra/CONFIG.RA", Config(0x200, system, "System copy"));
  bbs.WriteRecord("node1/config.ra", Config(0x200, system.substr(0, system.size() - 1), "Node copy"));
  setenv("RA", system.c_str(), 1);
  CaptureOutput output;
  FindRaSystemDir();
  EXPECT_EQ(Session().raConfig.bbsName(), "Node copy");
  EXPECT_EQ(Session().systemDir, system.substr(0, system.size() - 1) + "\\");
  EXPECT_TRUE(Session().configLoaded);
  EXPECT_TRUE(Session().bbsFound);
  // Single-line system: the drop files are in the system directory.
  EXPECT_EQ(Session().exitInfoPath, Session().systemDir + "EXITINFO.BBS");
  EXPECT_EQ(output.text(), "\xFE Error opening MODEM.RA\r\n");
}

TEST_F(BbsConfigTest, ConfigFoundThroughRaWithModem) {
  const std::string system = bbs.dir("ra");
  bbs.WriteRecord("ra/CONFIG.RA", Config(0x200, system, "Through RA"));
  ModemConfig modem;
  modem.SetU8(modem_config::kBreakOnPurge, 1);
  bbs.WriteRecord("ra/MODEM.RA", modem);
  setenv("RA", system.c_str(), 1);
  CaptureOutput output;
  FindRaSystemDir();
  EXPECT_EQ(Session().raConfig.bbsName(), "Through RA");
  EXPECT_TRUE(Session().modemLoaded);
  EXPECT_TRUE(Session().modemConfig.breakOnPurge());
  EXPECT_EQ(output.text(), "");
}

// MODEM.RA as older versions of the BBS write it and as newer ones do, with
// settings of their own after the record the door reads.
TEST_F(BbsConfigTest, ModemRecordIsReadFromShortAndLongFiles) {
  const std::string system = bbs.dir("ra");
  bbs.WriteRecord("ra/CONFIG.RA", Config(0x200, system, "Modem sizes"));
  setenv("RA", system.c_str(), 1);
  ModemConfig modem;
  modem.SetU8(modem_config::kBreakOnPurge, 1);
  modem.SetText(modem_config::kErrorFreeTag, 15, "/V42BIS");
  const std::string record(reinterpret_cast<const char*>(modem.Bytes().data()), ModemConfig::kSize);
  for (const std::size_t size : {std::size_t{1159}, std::size_t{1287}}) {
    SCOPED_TRACE(size);
    bbs.Write("ra/MODEM.RA", record + std::string(size - ModemConfig::kSize, '\x5A'));
    ResetSession();
    Session().startDir = bbs.dir("node1");
    CaptureOutput output;
    FindRaSystemDir();
    EXPECT_TRUE(Session().modemLoaded);
    EXPECT_EQ(Session().modemConfig, modem);
    EXPECT_EQ(Session().modemConfig.errorFreeTag(), "/V42BIS");
    EXPECT_EQ(output.text(), "");
  }
}

// A BBS that starts its doors without a shell names its system directory in
// ELEBBS; RA, when set, still decides.
TEST_F(BbsConfigTest, SystemDirectoryFromElebbsWhenRaIsNotSet) {
  const std::string system = bbs.dir("ra");
  const std::string other = bbs.dir("other");
  bbs.WriteRecord("ra/CONFIG.RA", Config(0x200, system, "Through the variable"));
  const struct {
    const char* what;
    const char* ra;  // nullptr: not set
    const char* elebbs;
    const char* variable;
    std::string bbsName;
  } cases[] = {
      {"ELEBBS alone", nullptr, system.c_str(), "ELEBBS", "Through the variable"},
      {"RA alone", system.c_str(), nullptr, "RA", "Through the variable"},
      {"RA before ELEBBS", system.c_str(), other.c_str(), "RA", "Through the variable"},
      {"an empty RA", "", system.c_str(), "ELEBBS", "Through the variable"},
      {"neither", nullptr, nullptr, "RA", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.ra ? setenv("RA", c.ra, 1) : unsetenv("RA");
    c.elebbs ? setenv("ELEBBS", c.elebbs, 1) : unsetenv("ELEBBS");
    EXPECT_STREQ(SystemDirVariable(), c.variable);
    ResetSession();
    Session().startDir = bbs.dir("node1");
    CaptureOutput output;
    FindRaSystemDir();
    EXPECT_EQ(Session().raConfig.bbsName(), c.bbsName);
  }
}

TEST_F(BbsConfigTest, OldVersionIsRejectedBeforeModemIsRead) {
  const std::string system = bbs.dir("ra");
  bbs.WriteRecord("node1/CONFIG.RA", Config(511, system, "Old"));
  bbs.WriteRecord("ra/MODEM.RA", ModemConfig{});
  ReadRaConfig();
  EXPECT_FALSE(Session().bbsFound);
  EXPECT_TRUE(Session().configLoaded);
  EXPECT_FALSE(Session().modemLoaded);
}

TEST_F(BbsConfigTest, ShortConfigKeepsDefaultsAndLongConfigIsCut) {
  Session().raConfig.SetU8(ra_config::kStatusBg, 7);
  bbs.Write("node1/CONFIG.RA", std::string("\x00\x02", 2) + std::string(998, 'A'));
  ReadRaConfig();
  EXPECT_EQ(Session().raConfig.U8(999), 'A');
  EXPECT_EQ(Session().raConfig.U8(1000), 0);
  EXPECT_EQ(Session().raConfig.statusBg(), 7);

  std::string longFile(7000, '\x02');
  bbs.Write("node1/CONFIG.RA", longFile);
  ReadRaConfig();
  EXPECT_EQ(Session().raConfig.U8(ra_config::kSize - 1), 2);
}

TEST_F(BbsConfigTest, MissingConfigIsReported) {
  CaptureOutput output;
  ReadRaConfig();
  EXPECT_FALSE(Session().configLoaded);
  EXPECT_FALSE(Session().bbsFound);
  EXPECT_EQ(Session().systemDir, "");
  EXPECT_EQ(output.text(), "\xFE Error opening CONFIG.RA!\r\n");
}

TEST_F(BbsConfigTest, MultiLineSystemKeepsTheStartDirectoryExitInfo) {
  RaConfig config = Config(0x200, bbs.dir("ra"), "Multi");
  config.SetU8(ra_config::kMultiLine, 1);
  bbs.WriteRecord("node1/CONFIG.RA", config);
  Session().exitInfoPath = Session().startDir + "EXITINFO.BBS";
  CaptureOutput output;
  ReadRaConfig();
  EXPECT_EQ(Session().exitInfoPath, Session().startDir + "EXITINFO.BBS");
}

TEST_F(BbsConfigTest, RelativeSystemPathGivesAnExitInfoPathThatStaysPut) {
  // CONFIG.RA names the system directory relative to where the door starts.
  bbs.WriteRecord("CONFIG.RA", Config(0x200, "ra\\", "Relative"));
  bbs.Write("ra/EXITINFO.BBS", "record");
  Session().startDir = bbs.dir();
  const std::string before = platform::CurrentDirectory();
  ASSERT_TRUE(platform::ChangeDirectory(bbs.path().string()));
  CaptureOutput output;
  ReadRaConfig();
  // A program leaves another directory current: the path still names the file.
  ASSERT_TRUE(platform::ChangeDirectory("/"));
  EXPECT_EQ(Session().exitInfoPath, bbs.path().string() + "/ra\\EXITINFO.BBS");
  EXPECT_TRUE(platform::FileExists(Session().exitInfoPath));
  platform::ChangeDirectory(before);
}

class LimitsTest : public BbsConfigTest {
 protected:
  void WriteLimits(const std::vector<std::array<std::uint16_t, 3>>& entries, std::size_t extra = 0) {
    std::string bytes;
    for (const auto& [level, minutes, marker] : entries) {
      LimitsEntry entry;
      entry.SetU16(limits_entry::kSecurity, level);
      entry.SetU16(limits_entry::kMinutesPerDay, minutes);
      for (int i = 0; i < 10; ++i) entry.SetU16(limits_entry::kDownloadLimits + 2 * i, marker + 1 + i);
      entry.SetU16(limits_entry::kOtherSpeedLimit, marker + 20);
      entry.SetU16(limits_entry::kLocalLimit, marker + 30);
      bytes.append(reinterpret_cast<const char*>(entry.Bytes().data()), LimitsEntry::kSize);
    }
    bytes.append(extra, '\0');
    bbs.Write("ra/LIMITS.RA", bytes);
    Session().systemDir = bbs.dir("ra");
  }
};

TEST_F(LimitsTest, HighestLevelNotAboveWinsFirstOfEqual) {
  WriteLimits({{10, 30, 100}, {20, 60, 200}, {20, 90, 300}, {100, 120, 400}});
  struct Case {
    std::uint16_t level, baud;
    std::int16_t elapsed;
    std::uint16_t timeLimit, downloadLimit;
  };
  const Case cases[] = {
      {50, 2400, 10, 50, 203},   // first level-20 entry, 2400 bps at offset 8
      {50, 38400, 0, 60, 220},   // 38400 shares offset 24 with the speeds not in the list
      {50, 0, 0, 60, 230},       // local
      {50, 300, 75, 1, 201},     // 60 minutes a day, 75 used: one minute
      {5, 2400, 0, 1, 0},        // nothing qualifies
      {100, 19200, 0, 120, 410},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Session().exitInfo.SetU16(exit_info::kBaudRate, c.baud);
    Session().exitInfo.setElapsed(c.elapsed);
    ApplyLimits(c.level);
    EXPECT_EQ(Session().exitInfo.timeLimit(), c.timeLimit);
    EXPECT_EQ(Session().exitInfo.downloadLimit(), c.downloadLimit);
    EXPECT_EQ(Session().exitInfo.security(), c.level);
  }
}

// Every speed with a field of its own in the 80-byte entry takes its limit
// from there; another speed from offset 24, a local session from offset 26.
TEST_F(LimitsTest, EachSpeedHasItsOwnDownloadLimit) {
  const struct {
    std::uint32_t speed;
    std::size_t offset;
  } cases[] = {
      {300, 4},     {1200, 6},    {2400, 8},    {4800, 10},   {7200, 12},   {9600, 14},
      {12000, 16},  {14400, 18},  {16800, 20},  {19200, 22},  {38400, 24},  {21600, 38},
      {24000, 40},  {26400, 42},  {28800, 44},  {57600, 46},  {64000, 48},  {31200, 63},
      {33600, 65},  {115200, 67}, {0, 26},      {2000, 24},   {14401, 24},  {65535, 24},
  };
  LimitsEntry entry;
  entry.SetU16(limits_entry::kSecurity, 40);
  entry.SetU16(limits_entry::kMinutesPerDay, 90);
  for (const auto& c : cases) entry.SetU16(c.offset, static_cast<std::uint16_t>(1000 + c.offset));
  bbs.WriteRecord("ra/LIMITS.RA", entry);
  Session().systemDir = bbs.dir("ra");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    // The caller's record holds the speed in 16 bits: 115200 as its low 16.
    Session().exitInfo.SetU16(exit_info::kBaudRate, static_cast<std::uint16_t>(c.speed));
    ApplyLimits(50);
    EXPECT_EQ(Session().exitInfo.downloadLimit(), 1000 + c.offset);
  }
}

TEST_F(LimitsTest, MissingFileChangesOnlyTheLevel) {
  Session().systemDir = bbs.dir("ra");
  Session().exitInfo.setTimeLimit(33);
  ApplyLimits(70);
  EXPECT_EQ(Session().exitInfo.security(), 70);
  EXPECT_EQ(Session().exitInfo.timeLimit(), 33);
}

TEST_F(LimitsTest, IncompleteLastEntryIsARunTimeError) {
  WriteLimits({{10, 30, 100}}, 40);
  EXPECT_EXIT(ApplyLimits(50), ::testing::ExitedWithCode(100), "");
}

}  // namespace
}  // namespace portix
