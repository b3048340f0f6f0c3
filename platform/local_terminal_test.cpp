#include "platform/local_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/local_console.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads what the terminal was sent until it ends with until (or nothing comes
// for a long while, which fails the test without hanging it).
std::string ReadUntil(int fd, std::string_view until) {
  std::string got;
  while (got.size() < until.size() || got.compare(got.size() - until.size(), until.size(), until) != 0) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, 10000) <= 0) {
      ADD_FAILURE() << "terminal output stopped; got " << got.size() << " bytes";
      break;
    }
    char buffer[8192];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

class LocalTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseLocalTerminal();
    unsetenv("PORTIX_LOCAL");
    unsetenv("PORTIX_KEYS");
    SetStdioIsCallerLine(false);
    ResetLocalConsole();
    SetLocalTextAttr(7);
    LocalClearWindow();
  }
  void TearDown() override {
    CloseLocalTerminal();
    unsetenv("PORTIX_LOCAL");
    unsetenv("PORTIX_KEYS");
  }
};

TEST_F(LocalTerminalTest, PseudoTerminalRawModeRefreshAndKeys) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios cooked;
  ASSERT_EQ(tcgetattr(slave, &cooked), 0);
  ASSERT_TRUE(cooked.c_lflag & ICANON);
  setenv("PORTIX_LOCAL", ttyname(slave), 1);

  OpenLocalTerminal();
  ASSERT_TRUE(LocalTerminalPresent());
  EXPECT_EQ(ReadUntil(master, "\x1b[?7l"), "\x1b[?7l");
  termios raw;
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(raw.c_oflag & OPOST);
  EXPECT_FALSE(raw.c_iflag & ICRNL);

  SetLocalTextAttr(0x1E);
  LocalWriteText("Hi \x01");
  RefreshLocalScreen();
  const std::string screen = ReadUntil(master, "\x1b[?25h");
  EXPECT_NE(screen.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(screen.find("\x1b[0;93;44mHi \u263A"), std::string::npos);
  EXPECT_NE(screen.find("\x1b[1;5H"), std::string::npos);  // the cursor after the text
  EXPECT_EQ(screen.find('\n'), std::string::npos);
  RefreshLocalScreen();  // nothing changed: nothing sent
  LocalWrite(7);         // the bell goes to the sysop's terminal
  EXPECT_EQ(ReadUntil(master, "\a"), "\a");

  ASSERT_EQ(write(master, "\x1b[A\r\x03", 5), 5);  // cursor up, Enter, Ctrl+C: all plain bytes
  std::string keys;
  while (keys.size() < 5 && WaitLocalKey(10000)) {
    while (auto byte = ReadLocalKeyByte()) keys += static_cast<char>(*byte);
  }
  EXPECT_EQ(keys, "\x1b[A\r\x03");
  EXPECT_FALSE(ReadLocalKeyByte());

  CloseLocalTerminal();
  EXPECT_NE(ReadUntil(master, "\r\n").find("\x1b[?7h"), std::string::npos);
  termios restored;
  ASSERT_EQ(tcgetattr(slave, &restored), 0);
  EXPECT_EQ(restored.c_lflag, cooked.c_lflag);
  EXPECT_EQ(restored.c_oflag, cooked.c_oflag);
  EXPECT_EQ(restored.c_iflag, cooked.c_iflag);

  // Needed again (after a sysop's shell): raw again, and the whole screen redrawn.
  RefreshLocalScreen();
  EXPECT_NE(ReadUntil(master, "\x1b[?25h").find("\x1b[2J"), std::string::npos);
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  EXPECT_FALSE(raw.c_lflag & ICANON);
  CloseLocalTerminal();
  close(master);
  close(slave);
}

TEST_F(LocalTerminalTest, LentToAnotherProgramAndTakenBack) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios cooked;
  ASSERT_EQ(tcgetattr(slave, &cooked), 0);
  setenv("PORTIX_LOCAL", ttyname(slave), 1);
  OpenLocalTerminal();
  ReadUntil(master, "\x1b[?7l");
  LocalWriteText("door");
  RefreshLocalScreen();
  ReadUntil(master, "\x1b[?25h");

  // The picture is brought up to date, then the terminal is plain again
  // with the cursor where the door's is.
  LocalWriteText("!");
  SuspendLocalTerminal();
  EXPECT_TRUE(LocalTerminalSuspended());
  const std::string lent = ReadUntil(master, "\x1b[1;6H");
  EXPECT_NE(lent.find('!'), std::string::npos);
  EXPECT_NE(lent.find("\x1b[0m\x1b[?7h\x1b[?25h\x1b[1;6H"), std::string::npos);
  termios mode;
  ASSERT_EQ(tcgetattr(slave, &mode), 0);
  EXPECT_EQ(mode.c_lflag, cooked.c_lflag);
  EXPECT_GE(LocalTerminalOutputFd(), 0);

  // Meanwhile the door neither draws nor reads keys: they are the program's.
  LocalWriteText("hidden");
  RefreshLocalScreen();
  ASSERT_EQ(write(master, "k\n", 2), 2);
  EXPECT_FALSE(WaitLocalKey(50));
  EXPECT_FALSE(ReadLocalKeyByte());
  char line[8];
  EXPECT_EQ(read(slave, line, sizeof line), 2);  // the program reads its line, cooked

  ResumeLocalTerminal();
  EXPECT_FALSE(LocalTerminalSuspended());
  const std::string back = ReadUntil(master, "\x1b[?25h");
  EXPECT_NE(back.find("\x1b[?7l"), std::string::npos);
  EXPECT_NE(back.find("\x1b[2J"), std::string::npos);  // redrawn whole
  EXPECT_NE(back.find("door!hidden"), std::string::npos);
  ASSERT_EQ(tcgetattr(slave, &mode), 0);
  EXPECT_FALSE(mode.c_lflag & ICANON);
  ASSERT_EQ(write(master, "j", 1), 1);
  ASSERT_TRUE(WaitLocalKey(10000));
  EXPECT_EQ(ReadLocalKeyByte(), std::optional<std::uint8_t>('j'));
  CloseLocalTerminal();
  close(master);
  close(slave);
}

TEST_F(LocalTerminalTest, KeysFifoIsReadWithoutEndingWhenTheWriterLeaves) {
  const fs::path dir = fs::temp_directory_path() / ("local_terminal_test_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string fifo = (dir / "keys").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("PORTIX_LOCAL", "none", 1);
  setenv("PORTIX_KEYS", fifo.c_str(), 1);

  OpenLocalTerminal();
  EXPECT_FALSE(LocalTerminalPresent());
  EXPECT_EQ(LocalTerminalInputFd(), -1);
  ASSERT_GE(LocalKeysFifoFd(), 0);
  EXPECT_FALSE(WaitLocalKey(0));

  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "ab", 2), 2);
  close(writer);  // the writer leaves: no end of file for the door
  ASSERT_TRUE(WaitLocalKey(10000));
  EXPECT_EQ(ReadLocalKeyByte(), std::optional<std::uint8_t>('a'));
  EXPECT_EQ(ReadLocalKeyByte(), std::optional<std::uint8_t>('b'));
  EXPECT_FALSE(ReadLocalKeyByte());
  EXPECT_FALSE(WaitLocalKey(0));  // not readable: an idle wait would block, not spin
  EXPECT_GE(LocalKeysFifoFd(), 0);

  CloseLocalTerminal();
  fs::remove_all(dir);
}

TEST_F(LocalTerminalTest, NoTerminalWhenNoneCanBeUsed) {
  struct Case {
    const char* local;  // nullptr: unset
    bool stdioIsCaller;
  } cases[] = {
      {"none", false},
      {"/nonexistent/tty", false},
      {nullptr, true},  // standard input/output carry the caller
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local ? c.local : "unset");
    CloseLocalTerminal();
    if (c.local) setenv("PORTIX_LOCAL", c.local, 1);
    else unsetenv("PORTIX_LOCAL");
    SetStdioIsCallerLine(c.stdioIsCaller);
    OpenLocalTerminal();
    EXPECT_FALSE(LocalTerminalPresent());
    EXPECT_EQ(LocalTerminalInputFd(), -1);
    RefreshLocalScreen();
    LocalBeep();
    EXPECT_FALSE(ReadLocalKeyByte());
    EXPECT_FALSE(WaitLocalKey(0));
  }
}

}  // namespace
}  // namespace platform
