#include "tools/sample_bbs/sample_bbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "door/session/exit_info.h"
#include "door/session/ra_config.h"
#include "door/session/user_on.h"
#include "tools/sample_bbs/area_files.h"
#include "tools/sample_bbs/caller_record.h"
#include "tools/sample_bbs/group_file.h"
#include "tools/sample_bbs/language_table.h"
#include "tools/sample_bbs/message_base_files.h"
#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/record_file.h"
#include "tools/sample_bbs/sample_content.h"
#include "tools/sample_bbs/scratch_directory.h"

namespace sample_bbs {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint16_t U16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// A string field as the door reads it: length byte, then the characters.
std::string Text(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::string(bytes.begin() + at + 1, bytes.begin() + at + 1 + bytes[at]);
}

class SampleBbsTest : public ::testing::Test {
 protected:
  SampleBbsOptions Options() const {
    SampleBbsOptions options;
    options.directory = dir_.path() / "bbs";
    return options;
  }
  ScratchDirectory dir_;
};

TEST_F(SampleBbsTest, WritesEveryFileInWholeRecords) {
  SampleBbs written;
  WriteStatus status = WriteSampleBbs(Options(), written);
  ASSERT_TRUE(status.ok()) << status.message();
  const fs::path ra = dir_.path() / "bbs" / "ra";
  const fs::path door = dir_.path() / "bbs" / "door";
  EXPECT_EQ(written.systemDir, ra);
  EXPECT_EQ(written.nodeDir, ra);

  const struct {
    fs::path path;
    std::size_t size;
  } files[] = {
      {ra / "CONFIG.RA", portix::ra_config::kSize},
      {ra / "MODEM.RA", kModemRaFileSize},
      {ra / "LIMITS.RA", SampleLimits().size() * portix::limits_entry::kSize},
      {ra / "FGROUPS.RA", SampleFileGroups().size() * group_record::kSize},
      {ra / "MGROUPS.RA", SampleMessageGroups().size() * group_record::kSize},
      {ra / "FILES.RA", SampleFileAreas().size() * file_area_record::kSize},
      {ra / "MESSAGES.RA", SampleMessageAreas().size() * message_area_record::kSize},
      {ra / "LANGUAGE.RA", language_record::kSize},
      {ra / "USERON.BBS", portix::user_on::kSize},
      {ra / "PAGESTAT.RA", 3},
      {ra / "msgbase" / "MSGINFO.BBS", msg_info_record::kSize},
      {ra / "msgbase" / "USERS.BBS", SampleUserNames().size() * users_record::kSize},
      {ra / "EXITINFO.BBS", portix::exit_info::kSize},
      {ra / "DORINFO1.DEF", 0},
      {ra / "ENGLISH.RAL", 0},
      {door / "ZONEPICK.CFG", picker_config_record::kSize},
      {door / "ZONEPICK.ANS", 0},
  };
  EXPECT_EQ(written.files.size(), std::size(files));
  for (const auto& file : files) {
    ASSERT_TRUE(fs::is_regular_file(file.path)) << file.path;
    if (file.size != 0) {
      EXPECT_EQ(fs::file_size(file.path), file.size) << file.path;
    }
  }
  EXPECT_TRUE(fs::is_directory(ra / "txtfiles"));
  EXPECT_FALSE(fs::exists(dir_.path() / "bbs" / "node1"));
}

// As the BBS's configuration program writes them: every group and area
// record numbered with its position, and each file area with a directory of
// its own that is there.
TEST_F(SampleBbsTest, RecordsCarryTheirNumbersAndFileAreasTheirDirectories) {
  SampleBbs written;
  ASSERT_TRUE(WriteSampleBbs(Options(), written).ok());
  const fs::path& ra = written.systemDir;
  const struct {
    const char* name;
    std::size_t recordSize;
    std::size_t items;
  } files[] = {
      {"FGROUPS.RA", group_record::kSize, SampleFileGroups().size()},
      {"MGROUPS.RA", group_record::kSize, SampleMessageGroups().size()},
      {"FILES.RA", file_area_record::kSize, SampleFileAreas().size()},
      {"MESSAGES.RA", message_area_record::kSize, SampleMessageAreas().size()},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const std::vector<std::uint8_t> bytes = ReadFile(ra / file.name);
    ASSERT_EQ(bytes.size(), file.items * file.recordSize);
    for (std::size_t i = 0; i < file.items; ++i) EXPECT_EQ(U16(bytes, i * file.recordSize), i + 1) << "record " << i;
  }

  const std::vector<std::uint8_t> areas = ReadFile(ra / "FILES.RA");
  const std::vector<FileAreaSpec> specs = SampleFileAreas();
  for (std::size_t i = 0; i < specs.size(); ++i) {
    SCOPED_TRACE(specs[i].name);
    const std::string path = Text(areas, i * file_area_record::kSize + file_area_record::kFilePath);
    if (specs[i].name.empty()) {
      EXPECT_EQ(path, "") << "an unused record names no directory";
      continue;
    }
    EXPECT_EQ(path, (written.systemDir.parent_path() / "files" / std::to_string(i + 1)).string() + "/");
    EXPECT_TRUE(fs::is_directory(path));
  }

  // The longer MODEM.RA starts with the record the door reads.
  const std::vector<std::uint8_t> modem = ReadFile(ra / "MODEM.RA");
  EXPECT_EQ(Text(modem, portix::modem_config::kErrorFreeTag), "ARQ/V42BIS");
  EXPECT_EQ(std::count(modem.begin() + portix::modem_config::kSize, modem.end(), 0),
            kModemRaFileSize - portix::modem_config::kSize);
  const std::vector<std::uint8_t> msgInfo = ReadFile(ra / "msgbase" / "MSGINFO.BBS");
  EXPECT_EQ(U16(msgInfo, msg_info_record::kCount), MsgInfoSpec{}.count);
}

TEST_F(SampleBbsTest, ConfigurationNamesTheSystemByAbsolutePath) {
  ASSERT_TRUE(WriteSampleBbs(Options()).ok());
  const fs::path ra = dir_.path() / "bbs" / "ra";
  const std::string systemPath = ra.string() + "/";

  auto config = ReadFile(ra / "CONFIG.RA");
  EXPECT_GE(U16(config, portix::ra_config::kConfigVersion), portix::ra_config::kMinimumVersion);
  EXPECT_EQ(Text(config, 1056), systemPath);
  EXPECT_EQ(Text(config, 1258), "The Harbour Light BBS");
  EXPECT_EQ(Text(config, 1410), systemPath + "RA.LOG");
  EXPECT_EQ(config[1538], 0);  // single line

  auto language = ReadFile(ra / "LANGUAGE.RA");
  EXPECT_EQ(Text(language, 0), "English");
  EXPECT_EQ(Text(language, 22), systemPath + "ENGLISH.RAL");

  std::ifstream dorInfo(ra / "DORINFO1.DEF", std::ios::binary);
  std::string contents((std::istreambuf_iterator<char>(dorInfo)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = contents.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(contents.substr(at, end - at));
  }
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "The Harbour Light BBS");
  EXPECT_EQ(lines[3], "COM1");

  auto userOn = ReadFile(ra / "USERON.BBS");
  EXPECT_EQ(Text(userOn, 0), "Ann Fletcher");
  EXPECT_EQ(userOn[72], 1);  // node 1
}

TEST_F(SampleBbsTest, CallerOptionsReachTheDropFiles) {
  SampleBbsOptions options = Options();
  options.baudRate = 2400;
  options.callerName = "Rob Carver";
  options.security = 255;
  options.ansi = false;
  options.avatar = true;
  options.language = 3;
  options.timeLimit = 0x0102;
  options.multiLine = true;
  SampleBbs written;
  ASSERT_TRUE(WriteSampleBbs(options, written).ok());
  const fs::path node = dir_.path() / "bbs" / "node1";
  EXPECT_EQ(written.nodeDir, node);
  EXPECT_FALSE(fs::exists(written.systemDir / "EXITINFO.BBS"));
  EXPECT_TRUE(fs::exists(node / "DORINFO1.DEF"));
  EXPECT_TRUE(fs::exists(written.systemDir / "USERON.BBS"));  // always in the system directory
  EXPECT_EQ(ReadFile(written.systemDir / "CONFIG.RA")[1538], 1);

  auto info = ReadFile(node / "EXITINFO.BBS");
  const struct {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  } fields[] = {
      {0, {0x60, 0x09}},           // baudRate 2400
      {241, {10, 'R', 'o', 'b'}},  // userName, first characters
      {675, {0x00}},               // attribute: no ANSI
      {676, {0x02}},               // attribute2: AVATAR
      {691, {0xFF, 0x00}},         // security
      {1156, {3}},                 // language
      {1196, {1, 0}},              // fileArea
      {1199, {1, 0}},              // fileGroup
      {1207, {1, 0}},              // msgGroup
      {1293, {0x02, 0x01}},        // timeLimit
  };
  for (const auto& field : fields) {
    std::vector<std::uint8_t> actual(info.begin() + field.offset, info.begin() + field.offset + field.bytes.size());
    EXPECT_EQ(actual, field.bytes) << "offset " << field.offset;
  }
}

TEST_F(SampleBbsTest, EveryNodeOfASystemOfSeveralHasItsOwnCaller) {
  SampleBbsOptions options = Options();
  options.nodes = 3;
  SampleBbs written;
  ASSERT_TRUE(WriteSampleBbs(options, written).ok());
  ASSERT_EQ(written.nodeDirs.size(), 3u);
  EXPECT_EQ(written.nodeDir, written.nodeDirs[0]);
  EXPECT_EQ(ReadFile(written.systemDir / "CONFIG.RA")[1538], 1);  // multi-line
  const std::vector<std::uint8_t> userOn = ReadFile(written.systemDir / "USERON.BBS");
  ASSERT_EQ(userOn.size(), 3 * portix::UserOnRecord::kSize);
  for (int node = 1; node <= 3; ++node) {
    SCOPED_TRACE(node);
    const fs::path& dir = written.nodeDirs[node - 1];
    EXPECT_EQ(dir, dir_.path() / "bbs" / ("node" + std::to_string(node)));
    const std::string name = node == 1 ? options.callerName : SampleCallerName(node, options.callerName);
    EXPECT_EQ(Text(ReadFile(dir / "EXITINFO.BBS"), 241), name);
    portix::UserOnRecord record;
    std::copy_n(userOn.begin() + (node - 1) * portix::UserOnRecord::kSize, portix::UserOnRecord::kSize,
                record.Bytes().begin());
    EXPECT_EQ(record.name(), name);
    EXPECT_EQ(record.line(), node);
  }
  EXPECT_NE(SampleCallerName(2, options.callerName), options.callerName);
  EXPECT_NE(SampleCallerName(2, options.callerName), SampleCallerName(3, options.callerName));
  EXPECT_EQ(SampleCallerName(2, "Bob Miller"), "Bob Miller 2");
}

TEST_F(SampleBbsTest, RefusesPathsThatWouldBeCutAndWritesNothing) {
  SampleBbsOptions options = Options();
  options.directory = dir_.path() / std::string(60, 'd');
  WriteStatus status = WriteSampleBbs(options);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("60"), std::string::npos) << status.message();
  EXPECT_FALSE(fs::exists(options.directory));

  options = Options();
  options.bbsName = std::string(31, 'B');
  EXPECT_FALSE(WriteSampleBbs(options).ok());

  // A file area's directory has 40 characters: DIR may have 30.
  const std::size_t base = dir_.path().string().size() + 1;
  ASSERT_LT(base, 30u) << "a temporary directory this long leaves no room for the sample";
  options = Options();
  options.directory = dir_.path() / std::string(31 - base, 'd');
  status = WriteSampleBbs(options);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("file area path"), std::string::npos) << status.message();
  EXPECT_FALSE(fs::exists(options.directory));
  options.directory = dir_.path() / std::string(30 - base, 'd');
  EXPECT_TRUE(WriteSampleBbs(options).ok());
}

TEST_F(SampleBbsTest, RecordFieldsLieAtTheirOffsets) {
  const fs::path groups = dir_.path() / "FGROUPS.RA";
  const std::vector<GroupSpec> groupSpecs = {{"General", 0}, {"Sysop Only", 0x01FF}};
  ASSERT_TRUE(WriteGroups(groups, groupSpecs).ok());
  auto g = ReadFile(groups);
  EXPECT_EQ(Text(g, 153 + 2), "Sysop Only");
  EXPECT_EQ(U16(g, 153 + 43), 0x01FF);

  const fs::path files = dir_.path() / "FILES.RA";
  const std::vector<FileAreaSpec> fileSpecs = {
      {}, {.name = "Uploads", .group = 0x0203, .allGroups = true, .security = 0x0405, .extraGroups = {6, 7, 8}}};
  ASSERT_TRUE(WriteFileAreas(files, fileSpecs).ok());
  auto f = ReadFile(files);
  const std::size_t second = file_area_record::kSize;
  EXPECT_EQ(f[file_area_record::kName], 0);  // an unused record has an empty name
  EXPECT_EQ(Text(f, second + 4), "Uploads");
  EXPECT_EQ(U16(f, second + 111), 0x0203);
  EXPECT_EQ(f[second + 113], 1);
  EXPECT_EQ(U16(f, second + 128), 0x0405);
  EXPECT_EQ(U16(f, second + 148), 6);
  EXPECT_EQ(U16(f, second + 150), 7);
  EXPECT_EQ(U16(f, second + 152), 8);

  const fs::path messages = dir_.path() / "MESSAGES.RA";
  const std::vector<MessageAreaSpec> messageSpecs = {{.name = "Netmail",
                                                      .group = 3,
                                                      .allGroups = true,
                                                      .security1 = 10,
                                                      .security2 = 50,
                                                      .extraGroups = {4, 5, 6}}};
  ASSERT_TRUE(WriteMessageAreas(messages, messageSpecs).ok());
  auto m = ReadFile(messages);
  EXPECT_EQ(Text(m, 4), "Netmail");
  EXPECT_EQ(U16(m, 52), 10);
  EXPECT_EQ(U16(m, 62), 50);
  EXPECT_EQ(U16(m, 206), 3);
  EXPECT_EQ(U16(m, 208), 4);
  EXPECT_EQ(U16(m, 212), 6);
  EXPECT_EQ(m[214], 1);

  // Numbers: by position unless an item names its own; none in an older file.
  const struct {
    Numbering numbering;
    std::vector<std::uint16_t> numbers;
  } numberings[] = {{Numbering::Own, {1, 7, 0, 4}}, {Numbering::None, {0, 7, 0, 0}}};
  for (const auto& c : numberings) {
    const std::vector<GroupSpec> numbered = {{"A"}, {.name = "B", .number = 7}, {.name = "C", .number = 0}, {"D"}};
    ASSERT_TRUE(WriteGroups(groups, numbered, c.numbering).ok());
    const std::vector<std::uint8_t> n = ReadFile(groups);
    for (std::size_t i = 0; i < c.numbers.size(); ++i) EXPECT_EQ(U16(n, i * group_record::kSize), c.numbers[i]);
  }
  ASSERT_TRUE(WriteFileAreas(files, fileSpecs, Numbering::None).ok());
  EXPECT_EQ(U16(ReadFile(files), second), 0);
  ASSERT_TRUE(WriteFileAreas(files, std::vector<FileAreaSpec>{{.name = "Uploads", .filePath = "/bbs/up/"}}).ok());
  EXPECT_EQ(Text(ReadFile(files), 46), "/bbs/up/");

  const fs::path cfg = dir_.path() / "ZONEPICK.CFG";
  ASSERT_TRUE(WritePickerConfig(cfg, {.rowsPerPage = 10,
                                      .columnWidth = 30,
                                      .normalFg = 7,
                                      .normalBg = 1,
                                      .barFg = 15,
                                      .barBg = 4,
                                      .listColumn = 5,
                                      .listRow = 6})
                  .ok());
  auto c = ReadFile(cfg);
  EXPECT_EQ(std::vector<std::uint8_t>(c.begin(), c.begin() + 8),
            (std::vector<std::uint8_t>{10, 30, 7, 1, 15, 4, 5, 6}));
  EXPECT_EQ(c.size(), 36u);
}

TEST_F(SampleBbsTest, SampleConfigListFitsTheScreen) {
  const PickerConfigSpec config;
  EXPECT_TRUE(config.FitsScreen());
  // A name longer than the column would be cut in the list.
  for (const FileAreaSpec& area : SampleFileAreas()) EXPECT_LE(area.name.size(), config.columnWidth);
  for (const MessageAreaSpec& area : SampleMessageAreas()) EXPECT_LE(area.name.size(), config.columnWidth);
}

TEST_F(SampleBbsTest, ToolWritesTheSystemAndFailsOnBadInput) {
  const fs::path root = dir_.path() / "tool";
  const std::string tool = MAKE_SAMPLE_BBS_PATH;
  const std::string quiet = " >/dev/null 2>&1";
  ASSERT_EQ(std::system((tool + " " + root.string() + " --multi-line --security=255" + quiet).c_str()), 0);
  auto info = ReadFile(root / "node1" / "EXITINFO.BBS");
  ASSERT_EQ(info.size(), portix::exit_info::kSize);
  EXPECT_EQ(U16(info, 691), 255);
  EXPECT_TRUE(fs::exists(root / "door" / "ZONEPICK.ANS"));

  EXPECT_NE(std::system((tool + " " + root.string() + " --security=lots" + quiet).c_str()), 0);
  EXPECT_NE(std::system((tool + quiet).c_str()), 0);
  EXPECT_NE(std::system((tool + " " + (dir_.path() / std::string(50, 'x')).string() + quiet).c_str()), 0);
}

}  // namespace
}  // namespace sample_bbs
