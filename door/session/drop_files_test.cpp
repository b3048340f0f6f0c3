#include "door/session/drop_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/session/door_session.h"
#include "door/session/session_testing.h"
#include "platform/clock.h"

namespace portix {
namespace {

using testing::CaptureOutput;
using testing::TempBbsDir;

class DropFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSession();
    Session().systemDir = bbs.dir("ra");
    Session().startDir = bbs.dir("node1");
    Session().exitInfoPath = Session().systemDir + "EXITINFO.BBS";
    platform::SetCurrentClock(&clock);
  }
  void TearDown() override { platform::SetCurrentClock(nullptr); }

  // A record whose every byte differs, so a moved or lost byte shows.
  static std::string PatternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return bytes;
  }

  TempBbsDir bbs;
  platform::FakeClock clock{platform::DosDateTime{2026, 3, 5, 4, 14, 7, 9, 0}};
};

TEST_F(DropFilesTest, WriteBackChangesOnlyTheFieldsThatWereSet) {
  for (std::size_t size : {std::size_t{2363}, std::size_t{2400}}) {
    SCOPED_TRACE(size);
    std::string original = PatternBytes(size);
    bbs.Write("ra/EXITINFO.BBS", original);
    Session().exitInfoLoaded = false;
    ReadExitInfo();
    Session().exitInfo.setFileGroup(3);
    Session().exitInfo.setFileArea(12);
    WriteExitInfo();

    std::string written = bbs.Read("ra/EXITINFO.BBS");
    ASSERT_EQ(written.size(), size);
    ExitInfo expected;
    std::copy_n(original.begin(), ExitInfo::kSize, expected.Bytes().begin());
    expected.setFileGroup(3);
    expected.setFileArea(12);
    expected.setWriteTime("14:07");
    EXPECT_EQ(written.substr(0, ExitInfo::kSize),
              std::string(reinterpret_cast<const char*>(expected.Bytes().data()), ExitInfo::kSize));
    EXPECT_EQ(written.substr(ExitInfo::kSize), original.substr(ExitInfo::kSize));
    EXPECT_EQ(static_cast<unsigned char>(written[1196]), 12);
    EXPECT_EQ(static_cast<unsigned char>(written[1199]), 3);
    EXPECT_TRUE(Session().exitInfoWritten);
  }
}

TEST_F(DropFilesTest, ReadingSetsTerminalFlagsAndAtLeastOneMinute) {
  ExitInfo record;
  record.SetU8(exit_info::kAttribute, 0x00);
  record.SetU8(exit_info::kAttribute2, 0x02);
  record.setTimeLimit(0);
  bbs.WriteRecord("ra/EXITINFO.BBS", record);
  ReadExitInfo();
  EXPECT_FALSE(Session().ansi);
  EXPECT_TRUE(Session().avatar);
  EXPECT_EQ(Session().exitInfo.timeLimit(), 1);
  WriteExitInfo();
  ExitInfo back;
  std::string written = bbs.Read("ra/EXITINFO.BBS");
  std::copy(written.begin(), written.end(), back.Bytes().begin());
  EXPECT_EQ(back.timeLimit(), 1);
}

TEST_F(DropFilesTest, ShortFileFillsOnlyThePrefix) {
  Session().exitInfo.SetU8(2000, 0x55);  // what the record held before
  bbs.Write("ra/EXITINFO.BBS", std::string(100, '\x11'));
  ReadExitInfo();
  EXPECT_EQ(Session().exitInfo.U8(99), 0x11);
  EXPECT_EQ(Session().exitInfo.U8(100), 0);
  EXPECT_EQ(Session().exitInfo.U8(2000), 0x55);
}

TEST_F(DropFilesTest, MissingExitInfoEndsTheDoorWithItsMessage) {
  EXPECT_EXIT(
      {
        CaptureOutput output;
        ReadExitInfo();
      },
      ::testing::ExitedWithCode(0), "Error opening EXITINFO.BBS! \\(READ\\)");
}

TEST_F(DropFilesTest, WriteBackWithoutRecordOrFileEndsTheDoor) {
  EXPECT_EXIT(WriteExitInfo(), ::testing::ExitedWithCode(0), "");
  Session().exitInfoLoaded = true;
  EXPECT_EXIT(WriteExitInfo(), ::testing::ExitedWithCode(0),
              "Error while opening: .*EXITINFO.BBS \\(Write\\)(.|\n)*Please check this out and run again.");
  EXPECT_TRUE(bbs.Read("ra/EXITINFO.BBS").empty());  // never created
}

TEST_F(DropFilesTest, DorInfoPortDigit) {
  struct Case {
    std::string file;
    int comPort;
    bool read;
  };
  const Case cases[] = {
      {"THE BBS\r\nSYSOP\r\nNAME\r\nCOM2\r\n", 2, true},
      {"THE BBS\r\nSYSOP\r\nNAME\r\nCOM0\r\n", 0, true},
      {"THE BBS\nSYSOP\nNAME\nCOM1\n", 1, true},
      {"THE BBS\r\nSYSOP\r\nNAME\r\nCO\r\n", 0, true},   // too short: no port
      {"THE BBS\r\nSYSOP\r\n", 0, true},                 // no fourth line
      {std::string(200, 'X') + "\r\nB\r\nC\r\nCOM3 19200\r\n", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ResetSession();
    Session().systemDir = bbs.dir("ra");
    bbs.Write("ra/DORINFO1.DEF", c.file);
    ReadDorInfo();
    EXPECT_EQ(Session().comPort, c.comPort);
    EXPECT_EQ(Session().dorInfoRead, c.read);
  }
}

TEST_F(DropFilesTest, DorInfoOfAMultiLineSystemIsInTheStartDirectory) {
  Session().raConfig.SetU8(ra_config::kMultiLine, 1);
  bbs.Write("ra/DORINFO1.DEF", "A\r\nB\r\nC\r\nCOM2\r\n");
  bbs.Write("node1/dorinfo1.def", "A\r\nB\r\nC\r\nCOM4\r\n");
  ReadDorInfo();
  EXPECT_EQ(Session().comPort, 4);
}

TEST_F(DropFilesTest, MissingDorInfoIsSilent) {
  CaptureOutput output;
  ReadDorInfo();
  EXPECT_EQ(Session().comPort, 0);
  EXPECT_FALSE(Session().dorInfoRead);
  EXPECT_EQ(output.text(), "");
}

class UserOnTest : public DropFilesTest {
 protected:
  void WriteUserOn(const std::vector<std::pair<std::string, int>>& callers, std::size_t extraBytes = 0) {
    std::string bytes;
    for (const auto& [name, line] : callers) {
      UserOnRecord record;
      record.setName(name);
      record.setLine(static_cast<std::uint8_t>(line));
      record.setCity("Elsewhere");
      bytes.append(reinterpret_cast<const char*>(record.Bytes().data()), UserOnRecord::kSize);
    }
    bytes.append(extraBytes, '\x01');
    bbs.Write("ra/USERON.BBS", bytes);
  }
};

TEST_F(UserOnTest, LastExactMatchWins) {
  Session().exitInfo.SetText(exit_info::kUserName, 35, "Jane Doe");
  WriteUserOn({{"Other", 1}, {"Jane Doe", 2}, {"", 0}, {"jane doe", 3}, {"Jane Doe", 5}, {"X", 6}},
              /*a damaged last record*/ 100);
  FindUserOnRecord();
  EXPECT_EQ(Session().userOnIndex, 4);
  EXPECT_EQ(Session().nodeNumber, 5);
}

TEST_F(UserOnTest, NameDifferingInCaseDoesNotMatch) {
  Session().exitInfo.SetText(exit_info::kUserName, 35, "Jane Doe");
  WriteUserOn({{"JANE DOE", 4}});
  FindUserOnRecord();
  EXPECT_EQ(Session().nodeNumber, 1);
  EXPECT_EQ(Session().userOnIndex, 0);
  EXPECT_FALSE(Session().userOnFound);
}

TEST_F(UserOnTest, ReadErrorEndsTheSearchNotTheDoor) {
  Session().exitInfo.SetText(exit_info::kUserName, 35, "Jane Doe");
  // A file that opens but cannot be read.
  std::filesystem::create_symlink("/proc/self/mem", bbs.path() / "ra" / "USERON.BBS");
  FindUserOnRecord();
  EXPECT_EQ(Session().nodeNumber, 1);
  EXPECT_FALSE(Session().userOnFound);
}

TEST_F(UserOnTest, WriteBackTouchesOnlyTheCallersRecord) {
  Session().exitInfo.SetText(exit_info::kUserName, 35, "Jane Doe");
  Session().exitInfo.SetText(exit_info::kHandle, 35, "JD");
  Session().exitInfo.SetText(exit_info::kLocation, 25, "Harbour Town, far away from everything");
  WriteUserOn({{"Other", 1}, {"Jane Doe", 2}, {"Third", 3}});
  const std::string before = bbs.Read("ra/USERON.BBS");
  FindUserOnRecord();
  WriteUserOnRecord();
  const std::string after = bbs.Read("ra/USERON.BBS");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 214), before.substr(0, 214));
  EXPECT_EQ(after.substr(428), before.substr(428));
  UserOnRecord mine;
  std::copy_n(after.begin() + 214, 214, mine.Bytes().begin());
  EXPECT_EQ(mine.handle(), "JD");
  EXPECT_EQ(mine.city(), "Harbour Town, far away fr");
  EXPECT_EQ(mine.line(), 2);
}

TEST_F(UserOnTest, CallerNotOnLineLeavesEveryRecordAlone) {
  Session().exitInfo.SetText(exit_info::kUserName, 35, "Jane Doe");
  WriteUserOn({{"Other", 1}, {"Third", 3}});
  const std::string before = bbs.Read("ra/USERON.BBS");
  FindUserOnRecord();
  WriteUserOnRecord();
  EXPECT_EQ(bbs.Read("ra/USERON.BBS"), before);
}

}  // namespace
}  // namespace portix
