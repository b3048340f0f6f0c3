#include "door/input/input_testing.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <utility>

#include "door/input/key_input.h"
#include "door/input/remote_keys.h"
#include "door/input/session_watch.h"
#include "door/output/caller_line_testing.h"
#include "door/output/ansi_mirror.h"
#include "door/output/avatar_filter.h"
#include "door/output/caller_port.h"
#include "door/output/output_channel.h"
#include "door/output/output_codes.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/local_terminal.h"
#include "platform/video_memory.h"

namespace portix::testing {

void InputTest::SetUp() {
  char pattern[] = "/tmp/input-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;

  ResetSession();
  DoorSession& s = Session();
  s.started = true;
  s.localMode = false;
  s.ansi = true;
  s.hotKeysEnabled = true;
  s.exitInfo.setStatusPage(10);
  s.exitInfo.SetText(exit_info::kUserName, 35, "Test Caller");
  s.exitInfo.setTimeLimit(60);
  s.raConfig.setLogFileName(Path("PORTIX.LOG"));
  s.raConfig.SetU8(ra_config::kStatusBg, 7);
  s.raConfig.SetU8(ra_config::kChatMarkerFg, 7);
  platform::SetCurrentClock(&clock);

  ResetOutputPath();
  ResetCallerUtf8();

  // The sysop's keys: a FIFO the local terminal layer opens on first use.
  platform::CloseLocalTerminal();
  platform::ResetLocalKeyboard();
  ASSERT_EQ(mkfifo(Path("keys").c_str(), 0600), 0);
  setenv("PORTIX_KEYS", Path("keys").c_str(), 1);
  setenv("PORTIX_LOCAL", "none", 1);
  platform::OpenLocalTerminal();
  keysFd_ = open(Path("keys").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(keysFd_, 0);

  line_ = OpenSocketCallerLine();
  ASSERT_GE(line_.callerFd, 0);

  savedHooks_ = Hooks();
  StartSessionWatch();
  // std::cerr flushes std::cout first, and the channel polls the keys then:
  // the test framework's own messages must not run the session.
  savedTie_ = std::cerr.tie(nullptr);
}

void InputTest::TearDown() {
  Received();
  std::cerr.tie(savedTie_);
  Hooks() = savedHooks_;
  CloseSocketCallerLine(line_);
  close(keysFd_);
  platform::CloseLocalTerminal();
  platform::ResetLocalKeyboard();
  unsetenv("PORTIX_KEYS");
  unsetenv("PORTIX_LOCAL");
  platform::SetCurrentClock(nullptr);
  ResetSession();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void InputTest::CallerSends(std::string_view bytes) {
  ASSERT_EQ(send(line_.callerFd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
}

void InputTest::CallerHangsUp() {
  close(line_.callerFd);
  line_.callerFd = -1;
}

void InputTest::KeepReading() { reader_.Start(line_.callerFd); }

std::string InputTest::Received() {
  // What the line gathered, as before the door waits; all of it while the
  // caller reads.
  if (reader_.Reading()) {
    WaitOutputDrained();
  } else {
    PushOutput();
  }
  return reader_.Stop(line_.callerFd);
}

void InputTest::SysopTypes(std::string_view bytes) {
  ASSERT_EQ(write(keysFd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string InputTest::WaitingKeys() {
  // A poll takes at most one key from each side, and a key that is not
  // stored (a hot key, a status-page key) leaves nothing waiting: poll on
  // until both sides are empty.
  std::string keys;
  for (;;) {
    if (KeyWaiting()) {
      keys += static_cast<char>(GetKey());
    } else if (!platform::LocalKeyPressed() && !CharReceived()) {
      return keys;
    }
  }
}

std::string InputTest::Log() const {
  std::ifstream in(Path("PORTIX.LOG"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string InputTest::ScreenText(int column, int row, int count) const {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(platform::VideoMemory::Screen().Char(column - 1 + i, row - 1));
  return text;
}

std::uint8_t InputTest::ScreenAttr(int column, int row) const {
  return platform::VideoMemory::Screen().Attr(column - 1, row - 1);
}

void ReportSessionAtExit() {
  const DoorSession& s = Session();
  std::fprintf(stderr, "end timeLimit=%u elapsed=%d carrier=%d\n", s.exitInfo.timeLimit(), s.exitInfo.elapsed(),
               CarrierPresent() ? 1 : 0);
}

}  // namespace portix::testing
