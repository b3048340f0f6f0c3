// The picker's whole job as a caller lives it: the real zonepick binary on a
// BBS of 21 programming areas and 10 rows a page, the caller on a
// pseudo-terminal or a telnet socket sending ANSI cursor keys. After each step
// the caller's screen (an independent terminal emulator fed his bytes) and the
// sysop's (PORTIX_VIDEO) are compared cell for cell; at the end the BBS finds
// the choice in EXITINFO.BBS and every other byte as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "door/session/exit_info.h"
#include "door/session/ra_config.h"
#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tests/emulated_screen.h"
#include "tools/sample_bbs/area_files.h"
#include "tools/sample_bbs/background_screen.h"
#include "tools/sample_bbs/group_file.h"
#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace x = portix::exit_info;
using namespace std::chrono_literals;

const std::string kUp = "\x1B[A";
const std::string kDown = "\x1B[B";
const std::string kRight = "\x1B[C";
const std::string kLeft = "\x1B[D";
const std::string kEnter = "\r";
const std::string kEsc = "\x1B";

// The list: 10 rows of 30 columns at column 8, row 7; white on red bar.
const sample_bbs::PickerConfigSpec kList{.rowsPerPage = 10, .columnWidth = 30, .normalFg = 7, .normalBg = 0,
                                         .barFg = 15, .barBg = 4, .listColumn = 8, .listRow = 7};
constexpr std::uint8_t kBarAttr = 0x4F;
constexpr std::uint8_t kNormalAttr = 0x07;

// File group 2 holds 21 areas, the first three in records 1 to 3; message
// group 2 two areas, and one area is in every group.
std::vector<sample_bbs::FileAreaSpec> TestFileAreas() {
  std::vector<sample_bbs::FileAreaSpec> areas = {
      {.name = "C and C++ Sources", .group = 2},
      {.name = "Turbo Pascal Units", .group = 2},
      {.name = "Assembler Corner", .group = 2},
      {.name = "New Uploads", .group = 1},
  };
  for (int k = 4; k <= 21; ++k) areas.push_back({.name = "Source Library " + std::to_string(k), .group = 2});
  areas.push_back({.name = "DOS Utilities", .group = 1});
  return areas;
}

std::vector<sample_bbs::MessageAreaSpec> TestMessageAreas() {
  return {
      {.name = "Local Chat", .group = 1},
      {.name = "Netmail", .allGroups = true},
      {.name = "Pascal Echo", .group = 2},
      {.name = "Ask the Sysop", .group = 1},
      {.name = "Ham Radio Echo", .group = 2},
  };
}

enum class Line { Pty, Telnet };

// One call: the door started with the caller on a fresh line (a
// pseudo-terminal as its standard streams, or a telnet socket), the caller's
// bytes so far and the sysop's screen file.
class Call {
 public:
  Call(DoorCommand command, Line line, std::string screenPath)
      : telnet_(line == Line::Telnet), screenPath_(std::move(screenPath)) {
    if (telnet_) {
      socket_.emplace();
      command.env["PORTIX_PORT"] = "telnet:0";
      socket_->Attach(command);
    } else {
      pty_.emplace();
      pty_->Attach(command);
    }
    door_.emplace(command);
    if (telnet_) {
      socket_->CloseDoorEnd();
      fd_ = socket_->fd();
    } else {
      pty_->CloseDoorEnd();
      fd_ = pty_->fd();
    }
  }

  void Press(const std::string& key) { ASSERT_TRUE(Send(fd_, key)); }

  // Waits until the sysop's screen is ready (and the caller's cursor at
  // cursor, when given), then until the caller's screen has caught up with
  // it. "" when both screens agree cell for cell; else what differs.
  std::string Settle(const std::function<bool(const ScreenFile&)>& ready, std::pair<int, int> cursor = {0, 0},
                     std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string difference = "the sysop's screen never got ready";
    for (;;) {
      ReadFor(fd_, 20, received_);
      const ScreenFile sysop(screenPath_);
      if (ready(sysop)) {
        EmulatedScreen caller;
        caller.Feed(telnet_ ? TelnetPayload(received_) : received_);
        difference = ScreenDifference(caller, sysop);
        if (difference.empty() && cursor.first != 0 && caller.Cursor() != cursor) {
          difference = "the caller's cursor is at column " + std::to_string(caller.Cursor().first) + ", row " +
                       std::to_string(caller.Cursor().second);
        }
        if (difference.empty()) return "";
      }
      if (std::chrono::steady_clock::now() > deadline) return difference;
    }
  }

  // The list with the page indicator text, the bar on page row barRow and
  // (when given) the first row starting with firstRow; the caller's cursor on
  // the bar's last column.
  std::string SettleList(const std::string& indicator, int barRow, const std::string& firstRow = "") {
    const int indicatorRow = kList.IndicatorRow();
    return Settle(
        [&](const ScreenFile& screen) {
          if (screen.Row(indicatorRow).find(indicator) == std::string::npos) return false;
          if (!firstRow.empty() &&
              screen.Row(kList.listRow).compare(kList.listColumn - 1, firstRow.size(), firstRow) != 0) {
            return false;
          }
          for (int k = 1; k <= kList.rowsPerPage; ++k) {
            for (int column : {int(kList.listColumn), kList.listColumn + kList.columnWidth - 1}) {
              const std::uint8_t attr = screen.Attr(column, kList.listRow + k - 1);
              if (attr != (k == barRow ? kBarAttr : kNormalAttr)) return false;
            }
          }
          return true;
        },
        {kList.listColumn + kList.columnWidth - 1, kList.listRow + barRow - 1});
  }

  // Reads on until the door closes the line (it waits for its last bytes to
  // be taken before it ends), then waits for its end.
  DoorResult End() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (ReadFor(fd_, 20, received_) && std::chrono::steady_clock::now() < deadline) {
    }
    return door_->Wait();
  }

  // Reads until text has arrived after the first from bytes the caller got.
  bool ReadUntilReceived(const std::string& text, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (received_.find(text, from) == std::string::npos) {
      if (!ReadFor(fd_, 20, received_) || std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
  }
  const std::string& received() const { return received_; }

  std::string SettleShowing(const std::string& text) {
    return Settle([&](const ScreenFile& screen) { return screen.Contains(text); });
  }

  // The text of a list row on the sysop's screen, all its columns.
  std::string ListRow(int pageRow) const {
    const std::string row = ScreenFile(screenPath_).Row(kList.listRow + pageRow - 1) + std::string(80, ' ');
    return row.substr(kList.listColumn - 1, kList.columnWidth);
  }

 private:
  bool telnet_;
  std::string screenPath_;
  std::optional<PtyCaller> pty_;
  std::optional<SocketCaller> socket_;
  std::optional<DoorProcess> door_;
  int fd_ = -1;
  std::string received_;
};

class PickerE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_bbs::SampleBbsOptions options;
    options.directory = bbs.path();
    options.baudRate = 38400;  // a remote caller with an ANSI terminal
    sample_bbs::SampleBbs written;
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, written).ok());
    const fs::path& ra = written.systemDir;
    const std::vector<sample_bbs::GroupSpec> fileGroups = {{"General Files", 0}, {"Programming", 0}, {"Sysop Only", 255}};
    const std::vector<sample_bbs::GroupSpec> messageGroups = {{"Local Areas", 0}, {"FidoNet Echoes", 0}};
    ASSERT_TRUE(sample_bbs::WriteGroups(ra / "FGROUPS.RA", fileGroups).ok());
    ASSERT_TRUE(sample_bbs::WriteGroups(ra / "MGROUPS.RA", messageGroups).ok());
    ASSERT_TRUE(sample_bbs::WriteFileAreas(ra / "FILES.RA", TestFileAreas()).ok());
    ASSERT_TRUE(sample_bbs::WriteMessageAreas(ra / "MESSAGES.RA", TestMessageAreas()).ok());
    ASSERT_TRUE(sample_bbs::WritePickerConfig(written.doorDir / "ZONEPICK.CFG", kList).ok());
    ASSERT_TRUE(sample_bbs::WriteBackground(written.doorDir / "ZONEPICK.ANS", options.bbsName, kList).ok());
    fs::create_symlink(ZonepickBinary(), written.doorDir / "zonepick");
    program = (written.doorDir / "zonepick").string();
    nodeDir = written.nodeDir.string();
    systemDir = ra.string();
    exitInfoPath = nodeDir + "/EXITINFO.BBS";
    exitInfoBefore = ReadFile(exitInfoPath);
    ASSERT_EQ(exitInfoBefore.size(), x::kSize);
  }

  std::unique_ptr<Call> StartCall(std::vector<std::string> words, Line line, const KeysFifo* sysopKeys = nullptr) {
    DoorCommand command;
    if (sysopKeys != nullptr) sysopKeys->Attach(command);
    command.program = program;
    command.args = std::move(words);
    command.directory = nodeDir;
    command.env["RA"] = systemDir;
    command.env["PORTIX_VIDEO"] = screenFile();
    command.env["PORTIX_LOCAL"] = "none";
    return std::make_unique<Call>(command, line, screenFile());
  }
  std::string screenFile() const { return bbs / "screen.bin"; }

  // EXITINFO.BBS as the door left it: the u16 fields named in changed hold
  // their new values, the write-back time is the door's, every other byte is
  // as the BBS wrote it.
  void ExpectRecord(const std::map<std::size_t, std::uint16_t>& changed) {
    const std::string after = ReadFile(exitInfoPath);
    ASSERT_EQ(after.size(), x::kSize);
    std::string expected = exitInfoBefore;
    for (const auto& [offset, value] : changed) {
      expected[offset] = static_cast<char>(value & 0xFF);
      expected[offset + 1] = static_cast<char>(value >> 8);
    }
    for (std::size_t i = 0; i < x::kSize; ++i) {
      if (i >= x::kWriteTime && i < x::kWriteTime + 6) continue;
      ASSERT_EQ(after[i], expected[i]) << "byte " << i;
    }
  }
  std::uint16_t Before(std::size_t offset) const {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(exitInfoBefore[offset]) |
                                      static_cast<std::uint8_t>(exitInfoBefore[offset + 1]) << 8);
  }

  TempDir bbs;
  std::string program;
  std::string nodeDir;
  std::string systemDir;
  std::string exitInfoPath;
  std::string exitInfoBefore;
};

TEST_F(PickerE2eTest, CallerPagesThroughTheListsOnAPseudoTerminalAndChoosesAnArea) {
  ASSERT_EQ(Before(x::kFileGroup), 1);
  auto caller = StartCall({}, Line::Pty);

  // The group list over the background: the sysop's group is not listed.
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1), "");
  EXPECT_EQ(caller->ListRow(1), "General Files                 ");
  EXPECT_EQ(caller->ListRow(3), std::string(30, ' '));
  EXPECT_TRUE(ScreenFile(screenFile()).Contains("Make your choice")) << "the background is drawn";
  caller->Press(kDown);
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 2), "");
  caller->Press(kEnter);

  // Group 2's areas: three pages.
  EXPECT_EQ(caller->SettleList("[Page 1 of 3] <H>elp", 1), "");
  EXPECT_EQ(caller->ListRow(1), "C and C++ Sources             ");
  caller->Press(kUp);  // from row 1 to the page's last row
  EXPECT_EQ(caller->SettleList("[Page 1 of 3] <H>elp", 10), "");
  caller->Press(kRight);
  caller->Press(kRight);
  EXPECT_EQ(caller->SettleList("[Page 3 of 3] <H>elp", 1), "");
  EXPECT_EQ(caller->ListRow(1), "Source Library 21             ");
  EXPECT_EQ(caller->ListRow(2), std::string(30, ' '));
  caller->Press(kRight);  // no fourth page
  caller->Press(kLeft);
  EXPECT_EQ(caller->SettleList("[Page 2 of 3] <H>elp", 10), "");

  // The help page and back: the background, the page and the bar as they were.
  caller->Press("h");
  EXPECT_EQ(caller->SettleShowing("Press <ANY> key to continue:"), "");
  const ScreenFile help(screenFile());
  EXPECT_EQ(help.Row(2), std::string(38, ' ') + "HELP");
  EXPECT_TRUE(help.Contains("- Pr\xA2xima p\xA0gina")) << help.Dump();
  caller->Press(kDown);  // an extended key, taken whole
  EXPECT_EQ(caller->SettleList("[Page 2 of 3] <H>elp", 10), "");
  EXPECT_TRUE(ScreenFile(screenFile()).Contains("Make your choice"));

  // Back to page 1, the bar to the third area, and choose it.
  caller->Press(kLeft);
  EXPECT_EQ(caller->SettleList("[Page 1 of 3] <H>elp", 10), "");
  for (int i = 0; i < 3; ++i) caller->Press(kDown);
  EXPECT_EQ(caller->SettleList("[Page 1 of 3] <H>elp", 3), "");
  caller->Press(kEnter);

  const DoorResult result = caller->End();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectRecord({{x::kFileGroup, 2}, {x::kFileArea, 3}});
  EXPECT_EQ(ReadFile(systemDir + "/RA.LOG").find("No background found"), std::string::npos);
}

TEST_F(PickerE2eTest, OtherKeysOfTheCallersTerminalAreNotEsc) {
  using namespace std::string_literals;
  auto caller = StartCall({}, Line::Pty);
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "General Files"), "");
  // PgDn, F1 and Del of a VT220, Ctrl+Right, Ins of SyncTERM: none is a key of
  // the list; then Down from a terminal in application mode.
  caller->Press("\x1B[6~\x1BOP\x1B[3~\x1B[1;5C\x1B[@\x1BOB");
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 2), "");
  // Enter as a network client sends it, with the next key in the same packet.
  caller->Press("\r\0\x1B[B"s);
  EXPECT_EQ(caller->SettleList("[Page 1 of 3] <H>elp", 2, "C and C++ Sources"), "");
  caller->Press("\x1B[U\x1B[V\x1B[F\x1B[1~\x1B[4~\x1B[2~\x1B[11~");
  caller->Press(kDown);
  EXPECT_EQ(caller->SettleList("[Page 1 of 3] <H>elp", 3, "C and C++ Sources"), "");
  caller->Press(kEnter);
  const DoorResult result = caller->End();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectRecord({{x::kFileGroup, 2}, {x::kFileArea, 3}});
}

TEST_F(PickerE2eTest, TelnetCallerGoesBackWithEsc) {
  enum class Run { GroupList, MessageGroupThenBack, AreaListOnly };
  for (Run run : {Run::GroupList, Run::MessageGroupThenBack, Run::AreaListOnly}) {
    SCOPED_TRACE(static_cast<int>(run));
    WriteFile(exitInfoPath, exitInfoBefore);
    auto caller = StartCall(run == Run::MessageGroupThenBack ? std::vector<std::string>{"MAIL"}
                            : run == Run::AreaListOnly       ? std::vector<std::string>{"AREA"}
                                                             : std::vector<std::string>{},
                            Line::Telnet);
    switch (run) {
      case Run::GroupList:  // Esc in the group list changes nothing
        EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "General Files"), "");
        caller->Press(kEsc);
        break;
      case Run::MessageGroupThenBack:  // the group stays chosen
        EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "Local Areas"), "");
        caller->Press(kDown);
        EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 2, "Local Areas"), "");
        caller->Press(kEnter);
        EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "Netmail"), "");
        EXPECT_EQ(caller->ListRow(3), "Ham Radio Echo                ");
        caller->Press(kEsc);
        EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "Local Areas"), "");
        caller->Press(kEsc);
        break;
      case Run::AreaListOnly:  // the areas of the caller's group 1; Esc ends the run
        EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "New Uploads"), "");
        EXPECT_EQ(caller->ListRow(2), "DOS Utilities                 ");
        caller->Press(kEsc);
        break;
    }
    const DoorResult result = caller->End();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    if (run == Run::MessageGroupThenBack) {
      ExpectRecord({{x::kMsgGroup, 2}});
    } else {
      ExpectRecord({});
    }
    fs::remove(screenFile());
  }
}

TEST_F(PickerE2eTest, MessageAreasOfTheCurrentGroupCentred) {
  // -mail /area center: message areas of the caller's group 1, no group list,
  // centred rows; the area in every group is listed too.
  ASSERT_EQ(Before(x::kMsgGroup), 1);
  auto caller = StartCall({"-mail", "/area", "center"}, Line::Telnet);
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1), "");
  // 30 div 2 - 10 div 2 = 10 blanks before "Local Chat", 10 after; 12 and 11
  // around "Netmail".
  EXPECT_EQ(caller->ListRow(1), std::string(10, ' ') + "Local Chat" + std::string(10, ' '));
  EXPECT_EQ(caller->ListRow(2), std::string(12, ' ') + "Netmail" + std::string(11, ' '));
  EXPECT_EQ(caller->ListRow(3), std::string(9, ' ') + "Ask the Sysop" + std::string(8, ' '));
  caller->Press(kDown);
  caller->Press(kDown);
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 3), "");
  caller->Press(kEnter);
  const DoorResult result = caller->End();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectRecord({{x::kMsgArea, 4}});
}

TEST_F(PickerE2eTest, CentredNamesWithColourCodesFillTheirRows) {
  // The codes take no columns: the row is padded from where the name ended
  // on the screen, so the bar covers the list's whole width. The blanks
  // before a name come from its length as stored, codes included.
  const std::vector<sample_bbs::MessageAreaSpec> areas = {
      {.name = "`f14:Pascal`f15: Echo", .group = 1},  // 20 stored, 11 shown: 15 - 10 = 5 blanks before
      {.name = "`f11:Local`f7: Chat", .group = 1},    // 19 stored, 10 shown: 15 - 9 = 6 blanks before
  };
  ASSERT_TRUE(sample_bbs::WriteMessageAreas(systemDir + "/MESSAGES.RA", areas).ok());
  auto caller = StartCall({"MAIL", "AREA", "CENTER"}, Line::Pty);
  const auto background = [](const ScreenFile& screen, int column, int pageRow) {
    return (screen.Attr(column, kList.listRow + pageRow - 1) >> 4) & 7;
  };
  // The bar on barRow in red from the list's first column to its last, the
  // other row black.
  const auto barOn = [&](int barRow) {
    return caller->Settle(
        [&](const ScreenFile& screen) {
          if (screen.Row(kList.IndicatorRow()).find("[Page 1 of 1] <H>elp") == std::string::npos) return false;
          for (int pageRow : {1, 2}) {
            for (int column = kList.listColumn; column < kList.listColumn + kList.columnWidth; ++column) {
              if (background(screen, column, pageRow) != (pageRow == barRow ? kList.barBg : kList.normalBg)) {
                return false;
              }
            }
          }
          return true;
        },
        {kList.listColumn + kList.columnWidth - 1, kList.listRow + barRow - 1});
  };
  EXPECT_EQ(barOn(1), "") << ScreenFile(screenFile()).Dump();
  EXPECT_EQ(caller->ListRow(1), std::string(5, ' ') + "Pascal Echo" + std::string(14, ' '));
  EXPECT_EQ(caller->ListRow(2), std::string(6, ' ') + "Local Chat" + std::string(14, ' '));
  const ScreenFile first(screenFile());
  EXPECT_EQ(first.Attr(kList.listColumn + 5, kList.listRow), 0x4E) << "the name's own colour";
  caller->Press(kDown);
  EXPECT_EQ(barOn(2), "") << ScreenFile(screenFile()).Dump();
  caller->Press(kEnter);
  const DoorResult result = caller->End();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectRecord({{x::kMsgArea, 2}});
}

TEST_F(PickerE2eTest, ThePageIndicatorShowsWholeWhereverItFits) {
  // Only column 80 of the last row is never written: a character there would
  // scroll the screen. Past column 80 there is nothing to show it on. No
  // background, so everything else stays blank.
  fs::remove(fs::path(program).parent_path() / "ZONEPICK.ANS");
  struct Case {
    const char* what;
    std::uint8_t listColumn, listRow;  // 3 rows of 10 columns
    const char* shown;                 // the indicator row from listColumn on
  };
  const Case cases[] = {
      {"ends in column 79 of row 25", 60, 21, "[Page 1 of 1] <H>elp"},
      {"would end in column 80 of row 25", 61, 21, "[Page 1 of 1] <H>el"},
      {"ends in column 80 of row 24", 61, 20, "[Page 1 of 1] <H>elp"},
      {"runs past column 80 of row 24", 66, 20, "[Page 1 of 1] <"},
      {"runs past column 80 of row 25", 66, 21, "[Page 1 of 1]"},  // a blank in column 79
      {"ends in column 80 of row 9", 61, 5, "[Page 1 of 1] <H>elp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sample_bbs::PickerConfigSpec list{.rowsPerPage = 3, .columnWidth = 10, .normalFg = 7, .normalBg = 0,
                                            .barFg = 15, .barBg = 4, .listColumn = c.listColumn,
                                            .listRow = c.listRow};
    ASSERT_TRUE(sample_bbs::WritePickerConfig(fs::path(program).parent_path() / "ZONEPICK.CFG", list).ok());
    fs::remove(screenFile());
    WriteFile(exitInfoPath, exitInfoBefore);
    auto caller = StartCall({}, Line::Pty);
    const std::string indicatorRow = std::string(c.listColumn - 1, ' ') + c.shown;
    EXPECT_EQ(caller->Settle(
                  [&](const ScreenFile& screen) {
                    return screen.Row(list.IndicatorRow()) == indicatorRow &&
                           screen.Attr(list.listColumn, list.listRow) == kBarAttr;
                  },
                  {list.listColumn + list.columnWidth - 1, list.listRow}),
              "")
        << ScreenFile(screenFile()).Dump();
    const ScreenFile screen(screenFile());
    EXPECT_EQ(screen.Row(list.listRow), std::string(c.listColumn - 1, ' ') + "General Fi") << "nothing scrolled";
    for (int row = 1; row <= 25; ++row) {
      if (row >= list.listRow && row <= list.IndicatorRow()) continue;
      EXPECT_EQ(screen.Row(row), "") << "row " << row << "\n" << screen.Dump();
    }
    caller->Press(kEsc);
    EXPECT_EQ(caller->End().exitCode, 0);
  }
}

TEST_F(PickerE2eTest, TheScreenComesBackWholeAfterTheSysopDrewOverIt) {
  // Alt+F1 shows a file, Alt+F2 runs a program that writes to the caller.
  const std::string news = bbs / "news.txt";
  const std::string program = bbs / "prog.sh";
  WriteFile(news, "\x1B[5;10HHarbour news tonight");
  WriteFile(program, "#!/bin/sh\nprintf 'program here\\r\\n'\n");
  fs::permissions(program, fs::perms::owner_all);
  std::string config = ReadFile(systemDir + "/CONFIG.RA");
  const auto setFunctionKey = [&config](int n, const std::string& command) {
    const std::size_t at = portix::ra_config::kFunctionKeyCommands + 61 * (n - 1);
    ASSERT_LE(command.size(), 60u);
    config[at] = static_cast<char>(command.size());
    config.replace(at + 1, command.size(), command);
  };
  setFunctionKey(1, "#" + news);
  setFunctionKey(2, program);
  WriteFile(systemDir + "/CONFIG.RA", config);
  KeysFifo sysop(bbs / "keys");
  auto caller = StartCall({}, Line::Pty, &sysop);
  ASSERT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "General Files"), "");
  const std::string listed = ReadFile(screenFile());
  const std::pair<int, int> barEnd{kList.listColumn + kList.columnWidth - 1, kList.listRow};

  const struct {
    const char* what;
    std::string key;
    std::string shown;  // what the caller gets
  } cases[] = {
      {"a file", "\x1B[1;3P", "Harbour news tonight"},
      {"a program", "\x1B[1;3Q", "program here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t from = caller->received().size();
    ASSERT_TRUE(sysop.Type(c.key));
    ASSERT_TRUE(caller->ReadUntilReceived(c.shown, from));
    // The screen comes back as it was, with no key pressed.
    EXPECT_EQ(caller->Settle([&](const ScreenFile&) { return ReadFile(screenFile()) == listed; }, barEnd), "")
        << ScreenFile(screenFile()).Dump();
  }
  // And the caller's next key does what it always does.
  caller->Press(kDown);
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 2), "");
  caller->Press(kUp);
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1), "");

  // Hot keys that draw nothing leave the screen alone: the sysop's Down right
  // after them moves the bar, and nothing else is sent.
  const std::size_t from = caller->received().size();
  ASSERT_TRUE(sysop.Type("\x1Bo\x1Bs\x1BOP" + kDown));
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 2), "");
  EXPECT_EQ(caller->received().find("\x1B[2J", from), std::string::npos) << "no screen drawn again";
  EXPECT_LT(caller->received().size() - from, 100u);
  caller->Press(kEsc);
  const DoorResult result = caller->End();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ExpectRecord({});
}

TEST_F(PickerE2eTest, MissingAndDamagedFilesEndTheRun) {
  struct Case {
    const char* missing;
    std::vector<std::string> keys;  // pressed once the list shows
    const char* text;
    std::map<std::size_t, std::uint16_t> changed;
  };
  const Case cases[] = {
      {"FGROUPS.RA", {}, "Could not read groups file, returning to The Harbour Light BBS", {}},
      {"FILES.RA", {kEnter}, "Could not read area file, returning to The Harbour Light BBS", {{x::kFileGroup, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    WriteFile(exitInfoPath, exitInfoBefore);
    const std::string saved = ReadFile(systemDir + "/" + c.missing);
    fs::remove(systemDir + "/" + c.missing);
    auto caller = StartCall({}, Line::Pty);
    for (const std::string& key : c.keys) {
      ASSERT_EQ(caller->SettleList("<H>elp", 1), "");
      caller->Press(key);
    }
    EXPECT_EQ(caller->SettleShowing(c.text), "");
    const DoorResult result = caller->End();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ExpectRecord(c.changed);
    WriteFile(systemDir + "/" + c.missing, saved);
    fs::remove(screenFile());
  }

  // A FILES.RA whose last record is cut short: the door lists the whole
  // records and goes on (the last area, DOS Utilities, is not there).
  WriteFile(exitInfoPath, exitInfoBefore);
  const std::string files = ReadFile(systemDir + "/FILES.RA");
  WriteFile(systemDir + "/FILES.RA", files.substr(0, files.size() - 1));
  {
    auto caller = StartCall({}, Line::Pty);
    ASSERT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1), "");
    caller->Press(kEnter);
    ASSERT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "New Uploads"), "");
    EXPECT_EQ(caller->ListRow(2), std::string(30, ' '));
    caller->Press(kEnter);
    const DoorResult result = caller->End();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(systemDir + "/RA.LOG").find("Runtime error"), std::string::npos);
    ExpectRecord({{x::kFileGroup, 1}, {x::kFileArea, 4}});
  }
  WriteFile(systemDir + "/FILES.RA", files);

  // Without a background the lists show on the empty screen, and the log says so.
  fs::remove(fs::path(program).parent_path() / "ZONEPICK.ANS");
  WriteFile(exitInfoPath, exitInfoBefore);
  auto caller = StartCall({}, Line::Pty);
  EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1), "");
  caller->Press(kEsc);
  EXPECT_EQ(caller->End().exitCode, 0);
  EXPECT_NE(ReadFile(systemDir + "/RA.LOG").find("ZPICK: No background found....\r\n"), std::string::npos);
}

// A BBS whose configuration program numbers the records: the sysop has moved
// the groups and areas about, deleted some and added others, so their numbers
// are not their positions. The caller's choice goes back as the group's and
// the area's own numbers; the same files with no numbers in them go by
// position, as older files did.
TEST_F(PickerE2eTest, TheChoiceGoesBackAsTheBbsNumbersItsGroupsAndAreas) {
  using sample_bbs::Numbering;
  const std::vector<sample_bbs::GroupSpec> fileGroups = {
      {.name = "Programming", .number = 20}, {.name = "Old Group", .number = 0}, {.name = "General Files", .number = 10}};
  const std::vector<sample_bbs::FileAreaSpec> fileAreas = {
      {.name = "New Uploads", .group = 10, .number = 1},
      {.name = "Pascal Units", .group = 20, .number = 33},
      {.name = "Deleted Area", .group = 20, .number = 0},
      {.name = "C Sources", .group = 20, .number = 8},
      {.name = "Games", .group = 10, .allGroups = true, .number = 2},
  };
  const std::vector<sample_bbs::MessageAreaSpec> messageAreas = {
      {.name = "Netmail", .group = 5, .allGroups = true, .number = 12},
      {.name = "Pascal Echo", .group = 1, .number = 0},
      {.name = "Local Chat", .group = 1, .number = 4},
  };
  struct Case {
    Numbering numbering;
    // The second row of each list, which the caller chooses.
    std::string groupRow, fileRow, messageRow;
    std::map<std::size_t, std::uint16_t> files, messages;
  };
  const Case cases[] = {
      {Numbering::Own, "General Files", "C Sources", "Local Chat", {{x::kFileGroup, 20}, {x::kFileArea, 8}},
       {{x::kMsgArea, 4}}},
      {Numbering::None, "Old Group", "Deleted Area", "Pascal Echo", {{x::kFileGroup, 1}, {x::kFileArea, 3}},
       {{x::kMsgArea, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbering == Numbering::Own ? "numbered" : "by position");
    std::vector<sample_bbs::GroupSpec> groups = fileGroups;
    std::vector<sample_bbs::FileAreaSpec> files = fileAreas;
    std::vector<sample_bbs::MessageAreaSpec> messages = messageAreas;
    if (c.numbering == Numbering::None) {
      // The older files: no numbers, and the areas name their groups by position.
      for (auto& group : groups) group.number.reset();
      for (auto& area : files) {
        area.number.reset();
        area.group = area.group == 20 ? 1 : 3;
      }
      for (auto& area : messages) area.number.reset();
    }
    ASSERT_TRUE(sample_bbs::WriteGroups(systemDir + "/FGROUPS.RA", groups, c.numbering).ok());
    ASSERT_TRUE(sample_bbs::WriteFileAreas(systemDir + "/FILES.RA", files, c.numbering).ok());
    ASSERT_TRUE(sample_bbs::WriteMessageAreas(systemDir + "/MESSAGES.RA", messages, c.numbering).ok());

    WriteFile(exitInfoPath, exitInfoBefore);
    auto caller = StartCall({}, Line::Pty);
    EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "Programming"), "");
    EXPECT_EQ(caller->ListRow(2).substr(0, c.groupRow.size()), c.groupRow);
    caller->Press(kEnter);
    EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "Pascal Units"), "");
    caller->Press(kDown);
    EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 2, "Pascal Units"), "");
    EXPECT_EQ(caller->ListRow(2).substr(0, c.fileRow.size()), c.fileRow);
    caller->Press(kEnter);
    DoorResult result = caller->End();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ExpectRecord(c.files);
    fs::remove(screenFile());

    // The message areas of the caller's group 1, without the group list.
    WriteFile(exitInfoPath, exitInfoBefore);
    caller = StartCall({"MAIL", "AREA"}, Line::Pty);
    EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 1, "Netmail"), "");
    caller->Press(kDown);
    EXPECT_EQ(caller->SettleList("[Page 1 of 1] <H>elp", 2, "Netmail"), "");
    EXPECT_EQ(caller->ListRow(2).substr(0, c.messageRow.size()), c.messageRow);
    caller->Press(kEnter);
    result = caller->End();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ExpectRecord(c.messages);
    fs::remove(screenFile());
  }
}

}  // namespace
}  // namespace e2e
