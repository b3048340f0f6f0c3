// Runs the real CREDITS program on a pseudo-terminal, as a sysop would on his
// console, and watches its screen through the PORTIX_VIDEO file.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "credits/credit_texts.h"

namespace credits {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStepTimeout = std::chrono::seconds(20);

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "credits-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The 80 x 25 screen as the program left it in its video file.
class Screen {
 public:
  explicit Screen(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Valid() const { return bytes_.size() >= 4000; }
  // Text at a 1-based position, length cells long.
  std::string Text(int column, int row, std::size_t length) const {
    std::string text;
    for (std::size_t i = 0; i < length && Valid(); ++i) text += bytes_[Offset(column + static_cast<int>(i), row)];
    return text;
  }
  std::uint8_t Attr(int column, int row) const {
    return Valid() ? static_cast<std::uint8_t>(bytes_[Offset(column, row) + 1]) : 0;
  }
  bool Shows(const PlacedText& placed, std::uint8_t attr) const {
    if (Text(placed.column, placed.row, placed.text.size()) != placed.text) return false;
    for (std::size_t i = 0; i < placed.text.size(); ++i) {
      if (Attr(placed.column + static_cast<int>(i), placed.row) != attr) return false;
    }
    return true;
  }
  bool Blank() const {
    if (!Valid()) return false;
    for (int row = 1; row <= 25; ++row) {
      if (Text(1, row, 80) != std::string(80, ' ')) return false;
    }
    return true;
  }

 private:
  static std::size_t Offset(int column, int row) { return static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2); }
  std::string bytes_;
};

// CREDITS with the pseudo-terminal as its standard input and output, the way
// it runs on a sysop's console (PORTIX_LOCAL unset).
class CreditsOnTerminal {
 public:
  explicit CreditsOnTerminal(const std::string& videoPath) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      const std::string video = "PORTIX_VIDEO=" + videoPath;
      char* const argv[] = {const_cast<char*>(CREDITS_BINARY), nullptr};
      char* const envp[] = {const_cast<char*>(video.c_str()), const_cast<char*>("TERM=xterm"), nullptr};
      execve(CREDITS_BINARY, argv, envp);
      _exit(127);
    }
  }
  ~CreditsOnTerminal() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool Started() const { return pid_ > 0 && master_ >= 0; }

  void Press(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

  // Reads what the program draws on the terminal (it would stall on a full
  // terminal otherwise) until condition holds; false when it never does.
  bool PumpUntil(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + kStepTimeout;
    while (Clock::now() < deadline) {
      if (condition()) return true;
      Pump(20);
    }
    return condition();
  }

  // Waits for the program's end; its exit code, or -1 when it did not exit by itself.
  int WaitForExit() {
    int status = 0;
    const bool exited = PumpUntil([&] {
      if (ended_) return true;
      if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
      return ended_;
    });
    Pump(0);
    return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& TerminalOutput() const { return output_; }

 private:
  void Pump(int timeoutMs) {
    pollfd readable{master_, POLLIN, 0};
    if (poll(&readable, 1, timeoutMs) <= 0) return;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
};

// The key that ends the blinking loop is the first key of the line input that
// follows: a letter is echoed there, Esc is a key like any other (not the
// start of a sequence that would take the Enter after it).
struct FirstKey {
  const char* name;
  std::string key;
  std::string echoed;  // at column 1 of row 1
};

void PrintTo(const FirstKey& key, std::ostream* os) { *os << key.name; }

class CreditsProgramTest : public testing::TestWithParam<FirstKey> {};

TEST_P(CreditsProgramTest, PlaysTheShowOnTheTerminalUntilEnterIsPressedTwice) {
  const FirstKey& first = GetParam();
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string video = dir.path() + "/screen";
  CreditsOnTerminal credits(video);
  ASSERT_TRUE(credits.Started());
  auto screen = [&] { return Screen(video); };

  // After the strobes and the title, the loop blinks its prompt.
  ASSERT_TRUE(credits.PumpUntil([&] { return screen().Shows(kLoopPrompt, 0x0C); }))
      << "no loop prompt; terminal output:\n" << credits.TerminalOutput();

  // The key ends the loop; the line input then waits for Enter on a screen
  // that stays as the key left it.
  credits.Press(first.key);
  auto since = Clock::now();
  const std::string line = first.echoed + std::string(80 - first.echoed.size(), ' ');
  ASSERT_TRUE(credits.PumpUntil([&] {
    const Screen now = screen();
    if (!now.Valid() || now.Text(1, 1, 80) != line || now.Text(1, 24, 80) != std::string(80, ' ')) {
      since = Clock::now();
    }
    return Clock::now() - since > std::chrono::seconds(1);
  }));
  EXPECT_FALSE(screen().Shows(kHeader, 0x0A));

  credits.Press("\r");
  ASSERT_TRUE(credits.PumpUntil([&] { return screen().Shows(kFinalPrompt, 0x0C); }));
  const Screen page = screen();
  EXPECT_TRUE(page.Shows(kHeader, 0x0A)) << page.Text(1, kHeader.row, 80);
  EXPECT_TRUE(page.Shows(kFirstMember, 0x0F)) << page.Text(1, kFirstMember.row, 80);
  EXPECT_TRUE(page.Shows(kSecondMember, 0x0F)) << page.Text(1, kSecondMember.row, 80);
  EXPECT_TRUE(page.Shows(kThirdMember, 0x0F)) << page.Text(1, kThirdMember.row, 80);
  EXPECT_TRUE(page.Shows(kThanks, 0x08)) << page.Text(1, kThanks.row, 80);
  EXPECT_TRUE(page.Shows(kGroupLine, 0x0F)) << page.Text(1, kGroupLine.row, 80);
  EXPECT_EQ(page.Text(1, 1, first.echoed.size()), first.echoed);

  credits.Press("\r");
  EXPECT_EQ(credits.WaitForExit(), 0);
  EXPECT_TRUE(screen().Blank());

  // The sysop's terminal showed the page drawn from video memory, and the
  // ANSI clear went to the program's own console driver, never to the terminal.
  EXPECT_NE(credits.TerminalOutput().find("mEmbErZ"), std::string::npos);
  EXPECT_EQ(credits.TerminalOutput().find("\x1b[0;37;40m\x1b[2J"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FirstKeys, CreditsProgramTest,
                         testing::Values(FirstKey{"Letter", "x", "x"}, FirstKey{"Esc", "\x1b", ""}),
                         [](const testing::TestParamInfo<FirstKey>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace credits
