// Callers whose terminals speak UTF-8 and callers whose terminals speak code
// page 437: the real zonepick binary on the sample BBS, the caller on a
// pseudo-terminal (or a telnet socket) played by an independent terminal
// emulator that reads the door's bytes as its character set does and
// answers the door's questions as such a terminal would (or never does).
// Whatever the terminal, the caller's screen must hold the sysop's picture
// cell for cell: the background's frames, the list, the help page with its
// arrows and accented letters.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tests/emulated_screen.h"
#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kDown = "\x1B[B";
const std::string kQuestion = "\x1B[6n";

// The sample's list: bar yellow on blue, rows grey on black.
const sample_bbs::PickerConfigSpec kList;
constexpr std::uint8_t kBarAttr = 0x1E;

enum class Terminal { kUtf8, kCp437, kSilent };

// The caller's terminal on his end of the line: what it shows, and what it
// answers.
class CallerTerminal {
 public:
  CallerTerminal(Terminal terminal, bool telnet) : terminal_(terminal), telnet_(telnet) {}

  // Takes what arrived (its telnet commands aside) onto the screen and
  // answers what the terminal answers.
  void Take(int fd, const std::string& bytes) {
    std::string payload = bytes;
    if (telnet_) {
      pending_ += bytes;
      // A telnet command cut at the end of a read waits for its rest.
      const std::size_t lastIac = pending_.rfind('\xFF');
      const std::size_t keep = lastIac != std::string::npos && pending_.size() - lastIac < 3 ? lastIac : pending_.size();
      payload = TelnetPayload(pending_.substr(0, keep));
      pending_.erase(0, keep);
    }
    received_ += payload;
    if (terminal_ == Terminal::kUtf8) {
      screen_.FeedUtf8(payload);
    } else {
      screen_.Feed(payload);
    }
    const std::string answers = screen_.TakeAnswers();
    if (received_.find(kQuestion) != std::string::npos) questioned_ = true;
    if (terminal_ != Terminal::kSilent && !answers.empty()) {
      ASSERT_TRUE(Send(fd, answers));
    }
  }

  const EmulatedScreen& screen() const { return screen_; }
  bool questioned() const { return questioned_; }

 private:
  Terminal terminal_;
  bool telnet_;
  EmulatedScreen screen_;
  std::string pending_;
  std::string received_;
  bool questioned_ = false;
};

struct Case {
  const char* what;
  std::string setting;  // PORTIX_CHARSET; "" leaves it unset
  Terminal terminal;
  bool telnet;
  std::string logged;  // "" when nothing is logged
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class CharsetE2eTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    sample_bbs::SampleBbs written;
    ASSERT_TRUE(sample_bbs::WriteSampleBbs({.directory = bbs.path(), .baudRate = 38400}, written).ok());
    fs::create_symlink(ZonepickBinary(), written.doorDir / "zonepick");
    command.program = (written.doorDir / "zonepick").string();
    command.directory = written.nodeDir.string();
    command.env["RA"] = written.systemDir.string();
    command.env["PORTIX_VIDEO"] = screenFile();
    command.env["PORTIX_LOCAL"] = "none";
    logFile = (written.systemDir / "RA.LOG").string();
  }
  std::string screenFile() const { return bbs / "screen.bin"; }

  TempDir bbs;
  DoorCommand command;
  std::string logFile;
};

// The list of groups with the bar on row barRow.
bool ListWithBarOn(const ScreenFile& screen, int barRow) {
  if (screen.Row(kList.IndicatorRow()).find("[Page 1 of 1] <H>elp") == std::string::npos) return false;
  for (int row = 1; row <= 2; ++row) {
    const bool bar = screen.Attr(kList.listColumn, kList.listRow + row - 1) == kBarAttr;
    if (bar != (row == barRow)) return false;
  }
  return true;
}

TEST_P(CharsetE2eTest, TheCallerSeesTheSysopsPictureWhateverHisTerminal) {
  const Case& c = GetParam();
  if (!c.setting.empty()) command.env["PORTIX_CHARSET"] = c.setting;
  std::optional<PtyCaller> pty;
  std::optional<SocketCaller> socket;
  if (c.telnet) {
    command.env["PORTIX_PORT"] = "telnet:0";
    socket.emplace().Attach(command);
  } else {
    pty.emplace().Attach(command);
  }
  DoorProcess door(command);
  int fd = -1;
  if (c.telnet) {
    socket->CloseDoorEnd();
    fd = socket->fd();
  } else {
    pty->CloseDoorEnd();
    fd = pty->fd();
  }
  CallerTerminal terminal(c.terminal, c.telnet);
  const bool asks = c.setting == "auto";

  // Until the sysop's screen is ready and the caller's holds the same.
  const auto settle = [&](const std::function<bool(const ScreenFile&)>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::string difference;
    while (std::chrono::steady_clock::now() < deadline) {
      std::string bytes;
      if (!ReadFor(fd, 20, bytes)) break;
      terminal.Take(fd, bytes);
      const ScreenFile sysop(screenFile());
      if (!ready(sysop)) continue;
      difference = ScreenDifference(terminal.screen(), sysop);
      if (difference.empty()) return difference;
    }
    return difference.empty() ? "the sysop's screen never got ready:\n" + ScreenFile(screenFile()).Dump() : difference;
  };

  EXPECT_EQ(settle([](const ScreenFile& screen) { return ListWithBarOn(screen, 1); }), "");
  ASSERT_TRUE(Send(fd, kDown));
  EXPECT_EQ(settle([](const ScreenFile& screen) { return ListWithBarOn(screen, 2); }), "");
  EXPECT_EQ(terminal.questioned(), asks);
  EXPECT_TRUE(ScreenFile(screenFile()).Contains("\xC9\xCD\xCD")) << "the background's frame";
  ASSERT_TRUE(Send(fd, "h"));
  EXPECT_EQ(settle([](const ScreenFile& screen) { return screen.Contains("Press <ANY> key to continue:"); }), "");
  EXPECT_TRUE(ScreenFile(screenFile()).Contains("<\x1F>   - Move a Seta para baixo"));
  EXPECT_TRUE(ScreenFile(screenFile()).Contains("Pr\xA2xima p\xA0gina"));
  ASSERT_TRUE(Send(fd, "x"));
  EXPECT_EQ(settle([](const ScreenFile& screen) { return ListWithBarOn(screen, 2); }), "");
  ASSERT_TRUE(Send(fd, "\x1B"));
  std::string rest;
  while (ReadFor(fd, 50, rest)) {
  }
  const DoorResult result = door.Wait();
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::string log = ReadFile(logFile);
  if (c.logged.empty()) {
    EXPECT_EQ(log.find("Caller's terminal"), std::string::npos) << log;
  } else {
    EXPECT_NE(log.find(c.logged + "\r\n"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CharsetE2eTest,
    ::testing::Values(
        Case{"AutoWithAUtf8Terminal", "auto", Terminal::kUtf8, false, "Caller's terminal: UTF-8."},
        Case{"AutoWithACodePage437Terminal", "auto", Terminal::kCp437, false, "Caller's terminal: code page 437."},
        Case{"AutoWithATerminalThatNeverAnswers", "auto", Terminal::kSilent, false,
             "Caller's terminal: code page 437 (no answer)."},
        Case{"AutoWithAUtf8TerminalOverTelnet", "auto", Terminal::kUtf8, true, "Caller's terminal: UTF-8."},
        Case{"Utf8SetOutright", "utf8", Terminal::kUtf8, false, ""},
        Case{"CodePage437ByDefault", "", Terminal::kCp437, false, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// The question leaves nothing behind on either kind of terminal: the line
// it was asked on is blank, the cursor at its start.
TEST(CharsetQuestionTest, LeavesNothingOnTheCallersScreen) {
  const std::string question = "\r\x1B[6n\xC3\xA9\x1B[6n\r\x1B[K";
  for (bool utf8 : {true, false}) {
    EmulatedScreen screen;
    const std::string before = "\x1B[5;1HThe BBS's last words";
    if (utf8) {
      screen.FeedUtf8(before + question);
    } else {
      screen.Feed(before + question);
    }
    EXPECT_EQ(screen.RowText(5), "") << utf8;
    EXPECT_EQ(screen.Cursor(), std::make_pair(1, 5)) << utf8;
    // And the two answers tell the terminals apart: one column or two.
    EXPECT_EQ(screen.TakeAnswers(), utf8 ? "\x1B[5;1R\x1B[5;2R" : "\x1B[5;1R\x1B[5;3R");
  }
}

}  // namespace
}  // namespace e2e
