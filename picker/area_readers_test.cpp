#include "picker/area_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "door/session/session_testing.h"
#include "picker/selection_screen.h"
#include "tools/sample_bbs/area_files.h"
#include "tools/sample_bbs/group_file.h"
#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/sample_bbs.h"
#include "tools/sample_bbs/sample_content.h"

namespace zonepick {
namespace {

using Listed = std::vector<std::pair<std::string, std::uint16_t>>;

class AreaReadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = AreaTable::Allocate();
    ASSERT_TRUE(table);
    reader.systemDir = dir.dir();
    reader.security = 50;
  }

  // The rows in use, checking that every row after them is free.
  Listed Rows() const {
    Listed rows;
    std::size_t row = 1;
    for (; row <= kAreaTableRows && !table->Name(row).empty(); ++row) {
      rows.emplace_back(table->Name(row), table->Number(row));
    }
    for (; row <= kAreaTableRows; ++row) {
      EXPECT_EQ(table->Name(row), "") << "row " << row;
      EXPECT_EQ(table->Number(row), 0) << "row " << row;
    }
    return rows;
  }

  Listed FileAreas(const std::vector<sample_bbs::FileAreaSpec>& areas, std::uint16_t groupFilter) {
    EXPECT_TRUE(sample_bbs::WriteFileAreas(dir.path() / "FILES.RA", areas).ok());
    table->Clear();
    EXPECT_TRUE(ReadFileAreas(*table, reader, groupFilter));
    return Rows();
  }
  Listed MessageAreas(const std::vector<sample_bbs::MessageAreaSpec>& areas, std::uint16_t groupFilter) {
    EXPECT_TRUE(sample_bbs::WriteMessageAreas(dir.path() / "MESSAGES.RA", areas).ok());
    table->Clear();
    EXPECT_TRUE(ReadMessageAreas(*table, reader, groupFilter));
    return Rows();
  }
  Listed Groups(const std::vector<sample_bbs::GroupSpec>& groups, ListKind kind) {
    EXPECT_TRUE(
        sample_bbs::WriteGroups(dir.path() / (kind == ListKind::Files ? "FGROUPS.RA" : "MGROUPS.RA"), groups).ok());
    table->Clear();
    EXPECT_TRUE(ReadGroups(*table, reader, kind));
    return Rows();
  }

  portix::testing::TempBbsDir dir;
  std::unique_ptr<AreaTable> table;
  ListReader reader;
};

TEST_F(AreaReadersTest, NamesAreCutAndEmptyRecordsKeepTheirNumbers) {
  reader.columnWidth = 10;
  const std::vector<sample_bbs::GroupSpec> groups = {
      {"General Files", 0}, {"Radio", 10}, {}, {"Programming and Languages", 50}, {"Sysop Only", 255}};
  const Listed expected = {{"General Fi", 1}, {"Radio", 2}, {"Programmin", 4}};
  EXPECT_EQ(Groups(groups, ListKind::Files), expected);
  EXPECT_EQ(Groups(groups, ListKind::Messages), expected);

  reader.columnWidth = 60;  // wider than any name: the whole name, 40 at most
  EXPECT_EQ(Groups({{std::string(40, 'n'), 0}}, ListKind::Files), (Listed{{std::string(40, 'n'), 1}}));
}

TEST_F(AreaReadersTest, FileAreasOfTheWantedGroup) {
  struct Case {
    const char* what;
    sample_bbs::FileAreaSpec area;
    std::uint16_t groupFilter;
    bool listed;
  };
  const Case cases[] = {
      {"its group", {.name = "A", .group = 5}, 5, true},
      {"another group", {.name = "A", .group = 5}, 3, false},
      {"a further group of 0 matches filter 0", {.name = "A", .group = 5}, 0, true},
      {"a further group", {.name = "A", .group = 5, .extraGroups = {7, 8, 9}}, 9, true},
      {"no further group of 0 left", {.name = "A", .group = 5, .extraGroups = {7, 8, 9}}, 0, false},
      {"every group", {.name = "A", .group = 5, .allGroups = true, .extraGroups = {7, 8, 9}}, 3, true},
      {"security level reached", {.name = "A", .group = 1, .security = 50}, 1, true},
      {"security level above the caller's", {.name = "A", .group = 1, .security = 51}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FileAreas({{}, c.area}, c.groupFilter).size(), c.listed ? 1u : 0u);
  }

  // Bit 0 of its byte means every group; the other bits are other options
  // of the area.
  for (const auto& [allGroupsByte, listed] :
       {std::pair{0x02, false}, std::pair{0x03, true}, std::pair{0xFE, false}, std::pair{0x81, true}}) {
    SCOPED_TRACE(allGroupsByte);
    std::vector<sample_bbs::FileAreaSpec> areas = {{.name = "A", .group = 5, .extraGroups = {7, 8, 9}}};
    std::vector<sample_bbs::MessageAreaSpec> messages = {{.name = "M", .group = 5, .extraGroups = {7, 8, 9}}};
    EXPECT_TRUE(sample_bbs::WriteFileAreas(dir.path() / "FILES.RA", areas).ok());
    EXPECT_TRUE(sample_bbs::WriteMessageAreas(dir.path() / "MESSAGES.RA", messages).ok());
    auto bytes = dir.Read("FILES.RA");
    bytes[portix::file_area_record::kAllGroups] = static_cast<char>(allGroupsByte);
    dir.Write("FILES.RA", bytes);
    bytes = dir.Read("MESSAGES.RA");
    bytes[portix::message_area_record::kAllGroups] = static_cast<char>(allGroupsByte);
    dir.Write("MESSAGES.RA", bytes);
    table->Clear();
    EXPECT_TRUE(ReadFileAreas(*table, reader, 3));
    EXPECT_EQ(Rows(), (listed ? Listed{{"A", 1}} : Listed{}));
    table->Clear();
    EXPECT_TRUE(ReadMessageAreas(*table, reader, 3));
    EXPECT_EQ(Rows(), (listed ? Listed{{"M", 1}} : Listed{}));
  }
}

// Records that carry their own numbers are listed by them: a record numbered
// 0 is unused, and an area's group fields hold a group's own number. Records
// that all hold 0 are numbered by position.
TEST_F(AreaReadersTest, RecordsGoByTheirOwnNumbersWhenTheFileHasThem) {
  using sample_bbs::Numbering;
  // The sysop moved "Radio" to the front, deleted group 2 and added group 9.
  const std::vector<sample_bbs::GroupSpec> groups = {
      {.name = "Radio", .number = 3}, {.name = "General", .number = 1}, {.name = "Left over", .number = 0},
      {.name = "New Group", .number = 9}, {.name = "Sysop", .security = 255, .number = 4}};
  EXPECT_EQ(Groups(groups, ListKind::Files), (Listed{{"Radio", 3}, {"General", 1}, {"New Group", 9}}));
  EXPECT_EQ(Groups(groups, ListKind::Messages), (Listed{{"Radio", 3}, {"General", 1}, {"New Group", 9}}));

  const std::vector<sample_bbs::FileAreaSpec> files = {
      {.name = "Antennas", .group = 3, .number = 12},
      {.name = "Uploads", .group = 1, .number = 1},
      {.name = "Deleted", .group = 3, .number = 0},
      {.name = "Nodelists", .group = 1, .extraGroups = {9, 0, 0}, .number = 40},
      {.name = "Packet Radio", .group = 9, .extraGroups = {3, 0, 0}, .number = 2},
      {.name = "Games", .allGroups = true, .number = 7},
  };
  const std::vector<sample_bbs::MessageAreaSpec> messages = {
      {.name = "Ham Echo", .group = 3, .number = 30},
      {.name = "Unused", .group = 3, .number = 0},
      {.name = "Netmail", .allGroups = true, .number = 2},
      {.name = "Local", .group = 1, .extraGroups = {3, 0, 0}, .number = 5},
  };
  struct Case {
    std::uint16_t group;
    Listed files, messages;
  };
  const Case cases[] = {
      {3, {{"Antennas", 12}, {"Packet Radio", 2}, {"Games", 7}}, {{"Ham Echo", 30}, {"Netmail", 2}, {"Local", 5}}},
      {9, {{"Nodelists", 40}, {"Packet Radio", 2}, {"Games", 7}}, {{"Netmail", 2}}},
      {1, {{"Uploads", 1}, {"Nodelists", 40}, {"Games", 7}}, {{"Netmail", 2}, {"Local", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    EXPECT_EQ(FileAreas(files, c.group), c.files);
    EXPECT_EQ(MessageAreas(messages, c.group), c.messages);
  }

  // One record with a number makes the file numbered; 0 then leaves a
  // record out, wherever it stands.
  EXPECT_EQ(FileAreas({{.name = "A", .group = 1, .number = 0}, {.name = "B", .group = 1, .number = 0},
                       {.name = "C", .group = 1, .number = 5}},
                      1),
            (Listed{{"C", 5}}));
  // Two records with one number: the number leads to the first (as the
  // BBS and the door's own look-ups by number find it), so only the first
  // is listed, even where the caller may not see it.
  EXPECT_EQ(FileAreas({{.name = "Sysop Only", .group = 1, .security = 255, .number = 5},
                       {.name = "Public", .group = 1, .number = 5}, {.name = "Other", .group = 1, .number = 6}},
                      1),
            (Listed{{"Other", 6}}));
  EXPECT_EQ(Groups({{.name = "First", .number = 2}, {.name = "Second", .number = 2}}, ListKind::Messages),
            (Listed{{"First", 2}}));
  // With no number anywhere the positions count, as in older files; an
  // unnamed record keeps its position.
  EXPECT_TRUE(sample_bbs::WriteGroups(dir.path() / "FGROUPS.RA",
                                      std::vector<sample_bbs::GroupSpec>{{"G1"}, {}, {"G3"}}, Numbering::None)
                  .ok());
  table->Clear();
  EXPECT_TRUE(ReadGroups(*table, reader, ListKind::Files));
  EXPECT_EQ(Rows(), (Listed{{"G1", 1}, {"G3", 3}}));
  EXPECT_TRUE(sample_bbs::WriteFileAreas(
                  dir.path() / "FILES.RA",
                  std::vector<sample_bbs::FileAreaSpec>{{.name = "A", .group = 2}, {}, {.name = "C", .group = 2}},
                  Numbering::None)
                  .ok());
  table->Clear();
  EXPECT_TRUE(ReadFileAreas(*table, reader, 2));
  EXPECT_EQ(Rows(), (Listed{{"A", 1}, {"C", 3}}));
  EXPECT_TRUE(sample_bbs::WriteMessageAreas(
                  dir.path() / "MESSAGES.RA",
                  std::vector<sample_bbs::MessageAreaSpec>{{}, {.name = "B", .group = 2}}, Numbering::None)
                  .ok());
  table->Clear();
  EXPECT_TRUE(ReadMessageAreas(*table, reader, 2));
  EXPECT_EQ(Rows(), (Listed{{"B", 2}}));
}

TEST_F(AreaReadersTest, MessageAreasNeedBothSecurityLevels) {
  reader.security = 20;
  struct Case {
    std::uint16_t security1, security2;
    bool listed;
  };
  const Case cases[] = {{10, 50, false}, {50, 10, false}, {10, 20, true}, {20, 20, true}, {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.security1 << "/" << c.security2);
    const Listed expected = c.listed ? Listed{{"M", 1}} : Listed{};
    EXPECT_EQ(MessageAreas({{.name = "M", .group = 2, .security1 = c.security1, .security2 = c.security2}}, 2),
              expected);
  }
  // The group test with the message record's offsets.
  EXPECT_EQ(MessageAreas({{.name = "Net", .group = 4, .extraGroups = {6, 0, 0}},
                          {.name = "Echo", .group = 4, .extraGroups = {1, 2, 3}},
                          {.name = "All", .group = 9, .allGroups = true, .extraGroups = {1, 2, 3}}},
                         6),
            (Listed{{"Net", 1}, {"All", 3}}));
}

TEST_F(AreaReadersTest, FlagSetsAndPasswords) {
  // The caller has A1, A3 and B1.
  constexpr portix::FlagSets kA1 = 1u << 0, kA2 = 1u << 1, kA3 = 1u << 2, kB1 = 1u << 8, kD8 = 1u << 31;
  reader.flags = kA1 | kA3 | kB1;
  struct Case {
    const char* what;
    portix::FlagSets flags, notFlags;
    bool listed;
  };
  const Case cases[] = {
      {"no flags asked for", 0, 0, true},
      {"a flag he has", kA1, 0, true},
      {"all of several flags he has", kA1 | kA3 | kB1, 0, true},
      {"one flag of two missing", kA1 | kA2, 0, false},
      {"a flag of set D missing", kD8, 0, false},
      {"a not-flag he lacks", 0, kA2 | kD8, true},
      {"a not-flag he has", 0, kB1, false},
      {"flags met, one not-flag held", kA1, kA2 | kA3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t expected = c.listed ? 1 : 0;
    EXPECT_EQ(Groups({{.name = "G", .flags = c.flags, .notFlags = c.notFlags}}, ListKind::Files).size(), expected);
    EXPECT_EQ(FileAreas({{.name = "F", .group = 1, .flags = c.flags, .notFlags = c.notFlags}}, 1).size(), expected);
    EXPECT_EQ(MessageAreas({{.name = "R", .group = 1, .readFlags = c.flags, .readNotFlags = c.notFlags}}, 1).size(),
              expected);
    EXPECT_EQ(MessageAreas({{.name = "W", .group = 1, .writeFlags = c.flags, .writeNotFlags = c.notFlags}}, 1).size(),
              expected);
  }
  // A file area with a password is never listed, whoever asks.
  reader.security = 65535;
  EXPECT_EQ(FileAreas({{.name = "Locked", .group = 1, .password = "SECRET"},
                       {.name = "Blank", .group = 1, .password = " "},
                       {.name = "Open", .group = 1}},
                      1),
            (Listed{{"Open", 3}}));
}

TEST_F(AreaReadersTest, RecordLimitsAndAFullTable) {
  // FILES.RA: records 1..999 only.
  std::vector<sample_bbs::FileAreaSpec> files(1500, {.name = "F", .group = 1});
  Listed listed = FileAreas(files, 1);
  ASSERT_EQ(listed.size(), 999u);
  EXPECT_EQ(listed.back().second, 999);

  // MESSAGES.RA: 1399 records would qualify; the table holds the first 1000.
  std::vector<sample_bbs::MessageAreaSpec> messages(1500, {.name = "M", .group = 1});
  listed = MessageAreas(messages, 1);
  ASSERT_EQ(listed.size(), 1000u);
  EXPECT_EQ(listed.back().second, 1000);

  // Groups: records 1..1399 only, counted by position whatever they hold.
  std::vector<sample_bbs::GroupSpec> groups(1500);
  for (std::size_t i = 1200; i < groups.size(); ++i) groups[i] = {"G", 0};
  listed = Groups(groups, ListKind::Messages);
  ASSERT_EQ(listed.size(), 199u);
  EXPECT_EQ(listed.front().second, 1201);
  EXPECT_EQ(listed.back().second, 1399);
}

TEST_F(AreaReadersTest, MissingEmptyAndDamagedFiles) {
  EXPECT_FALSE(ReadGroups(*table, reader, ListKind::Files));
  EXPECT_FALSE(ReadFileAreas(*table, reader, 1));
  EXPECT_FALSE(ReadMessageAreas(*table, reader, 1));

  dir.Write("FILES.RA", "");
  EXPECT_TRUE(ReadFileAreas(*table, reader, 1));
  EXPECT_EQ(Rows(), Listed{});

  // Found under any letter case, as DOS names are.
  EXPECT_TRUE(sample_bbs::WriteGroups(dir.path() / "mgroups.ra", std::vector<sample_bbs::GroupSpec>{{"G", 0}}).ok());
  EXPECT_TRUE(ReadGroups(*table, reader, ListKind::Messages));
  EXPECT_EQ(Rows(), (Listed{{"G", 1}}));

}

// A file whose size is no whole number of records: the partial record at its
// end is not read, and the whole records before it are listed.
TEST_F(AreaReadersTest, APartialRecordAtTheEndIsNotRead) {
  ASSERT_TRUE(sample_bbs::WriteFileAreas(dir.path() / "FILES.RA",
                                         std::vector<sample_bbs::FileAreaSpec>{{.name = "A", .group = 1},
                                                                               {.name = "B", .group = 1},
                                                                               {.name = "C", .group = 1}})
                  .ok());
  ASSERT_TRUE(sample_bbs::WriteMessageAreas(dir.path() / "MESSAGES.RA",
                                            std::vector<sample_bbs::MessageAreaSpec>{{.name = "M", .group = 1}})
                  .ok());
  ASSERT_TRUE(sample_bbs::WriteGroups(dir.path() / "FGROUPS.RA",
                                      std::vector<sample_bbs::GroupSpec>{{"G1", 0}, {"G2", 0}})
                  .ok());
  const std::string files = dir.Read("FILES.RA");
  const std::string messages = dir.Read("MESSAGES.RA");
  const std::string groups = dir.Read("FGROUPS.RA");
  constexpr std::size_t kFile = portix::file_area_record::kSize;
  struct Case {
    const char* what;
    const char* fileName;
    std::string content;
    Listed listed;
  } cases[] = {
      {"one byte more", "FILES.RA", files + "\x01", {{"A", 1}, {"B", 2}, {"C", 3}}},
      {"cut inside the third record", "FILES.RA", files.substr(0, 2 * kFile + kFile / 2), {{"A", 1}, {"B", 2}}},
      {"a named record's first half", "FILES.RA", files.substr(0, kFile + 10), {{"A", 1}}},
      {"seven bytes more", "MESSAGES.RA", messages + std::string(7, '\x07'), {{"M", 1}}},
      {"a hundred bytes more", "FGROUPS.RA", groups + std::string(100, '\x05'), {{"G1", 1}, {"G2", 2}}},
      {"less than one record", "FGROUPS.RA", groups.substr(0, 10), {}},
  };
  for (const Case& c : cases) {
    dir.Write(c.fileName, c.content);
    table->Clear();
    const std::string name = c.fileName;
    const bool read = name == "FILES.RA"      ? ReadFileAreas(*table, reader, 1)
                      : name == "MESSAGES.RA" ? ReadMessageAreas(*table, reader, 1)
                                              : ReadGroups(*table, reader, ListKind::Files);
    EXPECT_TRUE(read) << c.what;
    EXPECT_EQ(Rows(), c.listed) << c.what;
  }
}

}  // namespace
}  // namespace zonepick

namespace zonepick {
namespace {

// The sample system gives its caller a few groups and three pages of general
// files in the sample door's list.
TEST(SampleSystemListsTest, TheSampleCallerSeesThreePagesOfGeneralFiles) {
  portix::testing::TempBbsDir dir;
  sample_bbs::SampleBbs written;
  ASSERT_TRUE(sample_bbs::WriteSampleBbs({.directory = dir.path()}, written).ok());
  const sample_bbs::PickerConfigSpec door;
  ListReader reader{.systemDir = written.systemDir.string() + "/", .security = 50, .flags = 0x05,
                    .columnWidth = door.columnWidth};
  auto table = AreaTable::Allocate();
  ASSERT_TRUE(ReadGroups(*table, reader, ListKind::Files));
  EXPECT_EQ(table->Name(1), sample_bbs::SampleFileGroups()[0].name);
  EXPECT_EQ(table->Name(4), "") << "the sysop's group is not listed";
  table->Clear();
  ASSERT_TRUE(ReadFileAreas(*table, reader, 1));
  EXPECT_EQ(CountPages(*table, door.rowsPerPage), 3);
  for (std::size_t row = 1; !table->Name(row).empty(); ++row) {
    EXPECT_NE(table->Name(row), "Beta Test Versions");
    EXPECT_NE(table->Name(row), "Members' Library");
  }
  table->Clear();
  ASSERT_TRUE(ReadGroups(*table, reader, ListKind::Messages));
  EXPECT_EQ(table->Name(2), sample_bbs::SampleMessageGroups()[1].name);
  EXPECT_EQ(table->Name(3), "");
  table->Clear();
  ASSERT_TRUE(ReadMessageAreas(*table, reader, 1));
  EXPECT_FALSE(table->Name(1).empty());
}

}  // namespace
}  // namespace zonepick
