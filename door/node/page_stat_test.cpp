#include "door/node/page_stat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "door/node/node_testing.h"
#include "door/session/door_session.h"

namespace portix {
namespace {

namespace fs = std::filesystem;

class PageStatTest : public testing::NodeFilesTest {
 protected:
  // Paging hours for one weekday (0 = Sunday).
  void SetHours(int weekday, const std::string& start, const std::string& end) {
    Session().raConfig.SetText(ra_config::kPageStart + 6 * weekday, 5, start);
    Session().raConfig.SetText(ra_config::kPageEnd + 6 * weekday, 5, end);
  }
  // Tuesday 22 December 2026 at hour:minute.
  void At(int hour, int minute) {
    clock.Set(platform::DosDateTime{2026, 12, 22, 2, static_cast<std::uint8_t>(hour),
                                    static_cast<std::uint8_t>(minute), 30, 0});
  }
};

TEST_F(PageStatTest, ReadsTheFirstLineAsANumberOrElseTheHours) {
  const struct {
    std::string contents;
    std::uint8_t state;
  } cases[] = {
      {"1\r\n", 1}, {"2\r\n", 2},    {"3\r\n", 3},         {"3", 3},       {"  2\r\n", 2},
      {"abc\r\n", 1}, {"2 \r\n", 1}, {"\r\n3\r\n", 1},     {"", 1},        {"$03\r\n", 3},
      {"258\r\n", 2},  // kept to 8 bits
      {"0\r\n", 0},   {"2\x1A" "3", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    Write(SystemFile("PageStat.RA"), c.contents);
    EXPECT_EQ(ReadPageStat(), c.state);
  }
  fs::remove(SystemFile("PageStat.RA"));
  EXPECT_EQ(ReadPageStat(), kPageDuringHours);
}

TEST_F(PageStatTest, WriteReplacesTheFileAndAFailedCreateEndsTheDoor) {
  Write(SystemFile("PAGESTAT.RA"), "abc and more text\r\n");
  WritePageStat(kPageAlways);
  EXPECT_EQ(Read(SystemFile("PAGESTAT.RA")), "3\r\n");
  EXPECT_EQ(ReadPageStat(), kPageAlways);

  Session().systemDir = (scratch.path() / "missing/").string();
  EXPECT_EXIT(WritePageStat(kPageNever), ::testing::ExitedWithCode(5), "");
}

// On a system of several lines the BBS may keep the file in the node's own
// directory, beside the caller's EXITINFO.BBS: the door then reads and writes
// that one, and otherwise the system directory's.
TEST_F(PageStatTest, TheNodesOwnFileWinsOverTheSystemDirectorys) {
  const fs::path node = scratch.path() / "node2";
  fs::create_directory(node);
  Session().exitInfoPath = (node / "EXITINFO.BBS").string();
  const struct {
    const char* what;
    const char* nodeName;  // the node's file, or none
    bool systemFile;
    std::uint8_t read;
    bool writtenInNode;
  } cases[] = {
      {"both", "PAGESTAT.RA", true, 3, true},
      {"the node's in another letter case", "pagestat.ra", true, 3, true},
      {"only the node's", "PageStat.RA", false, 3, true},
      {"only the system directory's", nullptr, true, 2, false},
      {"neither", nullptr, false, kPageDuringHours, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& dir : {node, SystemFile("")}) {
      for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    }
    if (c.nodeName != nullptr) Write(node / c.nodeName, "3\r\n");
    if (c.systemFile) Write(SystemFile("PageStat.RA"), "2\r\n");
    EXPECT_EQ(ReadPageStat(), c.read);

    WritePageStat(kPageDuringHours);
    if (c.writtenInNode) {
      EXPECT_EQ(Read(node / c.nodeName), "1\r\n");
      EXPECT_EQ(Read(SystemFile("PageStat.RA")), c.systemFile ? "2\r\n" : "");
    } else {
      EXPECT_EQ(Read(SystemFile("PageStat.RA")), "1\r\n");
      EXPECT_FALSE(fs::exists(node / "PageStat.RA"));
    }
    EXPECT_EQ(ReadPageStat(), kPageDuringHours);
  }
}

TEST_F(PageStatTest, StatesTwoAndThreeIgnoreTheHours) {
  SetHours(2, "08:00", "22:00");
  for (int hour : {3, 12, 23}) {
    At(hour, 0);
    Write(SystemFile("PageStat.RA"), "2\r\n");
    EXPECT_FALSE(PagingAllowed()) << hour;
    Write(SystemFile("PageStat.RA"), "3\r\n");
    EXPECT_TRUE(PagingAllowed()) << hour;
  }
}

TEST_F(PageStatTest, PagingHoursExcludeBothBounds) {
  const struct {
    std::string start, end;
    int hour, minute;
    bool allowed;
  } cases[] = {
      {"08:00", "22:00", 8, 1, true},   {"08:00", "22:00", 21, 59, true},
      {"08:00", "22:00", 8, 0, false},  {"08:00", "22:00", 22, 0, false},
      {"08:00", "22:00", 7, 59, false}, {"08:00", "22:00", 23, 0, false},
      {"22:00", "06:00", 23, 30, true}, {"22:00", "06:00", 5, 0, true},
      {"22:00", "06:00", 12, 0, false}, {"22:00", "06:00", 22, 0, false},
      {"22:00", "06:00", 6, 0, false},  {"00:00", "00:00", 0, 0, false},
      {"00:00", "00:00", 0, 1, true},   {"00:00", "00:00", 23, 59, true},
      {"13:00", "13:00", 13, 0, false}, {"13:00", "13:00", 12, 59, true},
  };
  // Missing, 1, and states nobody defined all mean the paging hours.
  for (const std::string stored : {"", "1\r\n", "abc\r\n", "7\r\n"}) {
    if (stored.empty()) {
      fs::remove(SystemFile("PageStat.RA"));
    } else {
      Write(SystemFile("PageStat.RA"), stored);
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(stored + " " + c.start + "-" + c.end + " at " + std::to_string(c.hour) + ":" +
                   std::to_string(c.minute));
      SetHours(2, c.start, c.end);
      SetHours(3, "00:00", "00:01");  // another day's hours do not count
      At(c.hour, c.minute);
      EXPECT_EQ(PagingAllowed(), c.allowed);
    }
  }
}

}  // namespace
}  // namespace portix
