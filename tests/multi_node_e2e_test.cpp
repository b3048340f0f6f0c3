// Many nodes at once: 32 real zonepick doors on one multi-line BBS, each in
// its own node directory with its own caller on his own pseudo-terminal, all
// writing one log file and reading one USERON.BBS. Each caller picks another
// file area. Afterwards every log line is whole, USERON.BBS is as the BBS
// wrote it, no node's activity file is left, and each node's EXITINFO.BBS
// carries its own caller's choice and nothing else changed.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "door/session/exit_info.h"
#include "tests/door_call.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/area_files.h"
#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace x = portix::exit_info;

constexpr int kNodes = 32;
const std::string kDown = "\x1B[B";
const std::string kRight = "\x1B[C";

std::uint16_t U16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

TEST(MultiNodeE2eTest, ThirtyTwoNodesAtOnceEachKeepTheirOwnCallersChoice) {
  TempDir dir;
  sample_bbs::SampleBbsOptions options;
  options.directory = dir.path();
  options.baudRate = 38400;
  options.nodes = kNodes;
  sample_bbs::SampleBbs bbs;
  ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, bbs).ok());
  // More file areas than nodes, all in the callers' group 1: node n takes area n.
  std::vector<sample_bbs::FileAreaSpec> areas;
  for (int i = 1; i <= kNodes + 8; ++i) areas.push_back({.name = "Node files " + std::to_string(i), .group = 1});
  ASSERT_TRUE(sample_bbs::WriteFileAreas(bbs.systemDir / "FILES.RA", areas).ok());
  // Without a background every door logs that it found none: 32 log lines
  // written at about the same moment.
  fs::remove(bbs.doorDir / "ZONEPICK.ANS");
  fs::create_symlink(ZonepickBinary(), bbs.doorDir / "zonepick");
  const std::string userOnBefore = ReadFile((bbs.systemDir / "USERON.BBS").string());
  std::vector<std::string> exitInfoBefore;
  for (const fs::path& node : bbs.nodeDirs) exitInfoBefore.push_back(ReadFile((node / "EXITINFO.BBS").string()));

  std::vector<std::unique_ptr<DoorCall>> calls;
  for (int node = 1; node <= kNodes; ++node) {
    DoorCommand command;
    command.program = (bbs.doorDir / "zonepick").string();
    command.args = {"AREA"};
    command.directory = bbs.nodeDirs[node - 1].string();
    command.env["RA"] = bbs.systemDir.string();
    command.env["PORTIX_LOCAL"] = "none";
    calls.push_back(std::make_unique<DoorCall>(command));
  }

  // Each caller, once his list is drawn, types his way to his area: a page
  // to the right for every full page before it, then down, then Enter.
  const int rows = sample_bbs::PickerConfigSpec{}.rowsPerPage;
  for (int node = 1; node <= kNodes; ++node) {
    SCOPED_TRACE(node);
    DoorCall& call = *calls[node - 1];
    ASSERT_TRUE(call.ReadUntilList()) << call.received();
    std::string keys;
    for (int page = 0; page < (node - 1) / rows; ++page) keys += kRight;
    for (int row = 0; row < (node - 1) % rows; ++row) keys += kDown;
    call.Press(keys + "\r");
  }

  for (int node = 1; node <= kNodes; ++node) {
    SCOPED_TRACE(node);
    const DoorResult result = calls[node - 1]->End();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const fs::path& nodeDir = bbs.nodeDirs[node - 1];
    const std::string after = ReadFile((nodeDir / "EXITINFO.BBS").string());
    ASSERT_EQ(after.size(), x::kSize);
    EXPECT_EQ(U16(after, x::kFileArea), node);
    const std::string& before = exitInfoBefore[node - 1];
    for (std::size_t i = 0; i < x::kSize; ++i) {
      const bool chosen = i == x::kFileArea || i == x::kFileArea + 1;
      const bool writeTime = i >= x::kWriteTime && i < x::kWriteTime + 6;
      if (!chosen && !writeTime) {
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
      }
    }
    EXPECT_FALSE(fs::exists(bbs.systemDir / ("UserDoes." + std::to_string(node))));
  }

  EXPECT_EQ(ReadFile((bbs.systemDir / "USERON.BBS").string()), userOnBefore);

  // One whole line from every node, and nothing else.
  const std::string log = ReadFile((bbs.systemDir / "RA.LOG").string());
  ASSERT_TRUE(log.ends_with("\r\n")) << log;
  const std::regex line(R"(> \d\d-[A-Z][a-z][a-z] \d\d:\d\d:\d\d RA(\d\d) ZPICK: No background found\.\.\.\.)");
  std::multiset<int> nodesLogged;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    const std::string text = log.substr(at, end - at);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, line)) << "a broken line: \"" << text << "\"";
    nodesLogged.insert(std::stoi(match[1]));
    at = end + 2;
  }
  std::multiset<int> everyNode;
  for (int node = 1; node <= kNodes; ++node) everyNode.insert(node);
  EXPECT_EQ(nodesLogged, everyNode);
}

// A BBS on several lines may keep the sysop's paging state in each node's
// directory. The sysop's Alt+O on a node with its own PAGESTAT.RA changes
// that file; on a node without one, the system directory's.
TEST(MultiNodeE2eTest, EachNodeChangesThePagingStateWhereItsBbsKeepsIt) {
  TempDir dir;
  sample_bbs::SampleBbsOptions options;
  options.directory = dir.path();
  options.baudRate = 38400;
  options.nodes = 2;
  sample_bbs::SampleBbs bbs;
  ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, bbs).ok());
  fs::create_symlink(BuildDir() + "/examples/showfile", bbs.doorDir / "showfile");
  WriteFile(dir / "show.txt", "press a key");
  const std::string systemFile = (bbs.systemDir / "PAGESTAT.RA").string();
  const std::string nodeFile = (bbs.nodeDirs[0] / "pagestat.ra").string();
  WriteFile(nodeFile, "2\r\n");
  ASSERT_EQ(ReadFile(systemFile), "1\r\n");

  const struct {
    int node;
    std::string key;  // Paging on, paging off
    std::string changed, changedTo;
  } cases[] = {
      {1, "n", nodeFile, "3\r\n"},
      {2, "o", systemFile, "2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    const std::string screen = dir / ("screen" + std::to_string(c.node));
    KeysFifo keys(dir / ("keys" + std::to_string(c.node)));
    DoorCommand command;
    command.program = (bbs.doorDir / "showfile").string();
    command.args = {dir / "show.txt"};
    command.directory = bbs.nodeDirs[c.node - 1].string();
    command.env["RA"] = bbs.systemDir.string();
    command.env["PORTIX_LOCAL"] = "none";
    command.env["PORTIX_VIDEO"] = screen;
    keys.Attach(command);
    DoorCall call(command);
    ASSERT_TRUE(call.ReadUntilText("press a key")) << call.received();
    ASSERT_TRUE(keys.Type("\x1bo"));  // Alt+O
    ASSERT_TRUE(WaitForScreen(screen, "Paging options")) << ScreenFile(screen).Dump();
    ASSERT_TRUE(keys.Type(c.key));
    for (int tries = 0; tries < 1000 && ReadFile(c.changed) != c.changedTo; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadFile(c.changed), c.changedTo);
    call.Press("k");
    EXPECT_EQ(call.End().exitCode, 0);
  }
  // Each change went to its own file only.
  EXPECT_EQ(ReadFile(nodeFile), "3\r\n");
  EXPECT_EQ(ReadFile(systemFile), "2\r\n");
  EXPECT_FALSE(fs::exists(bbs.nodeDirs[1] / "PAGESTAT.RA"));
}

}  // namespace
}  // namespace e2e
