#include "door/output/output_testing.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "door/output/caller_line_testing.h"
#include "door/output/ansi_mirror.h"
#include "door/output/avatar_filter.h"
#include "door/output/caller_port.h"
#include "door/output/output_channel.h"
#include "door/output/output_codes.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"
#include "platform/video_memory.h"

namespace portix::testing {

void OutputTest::SetUp() {
  ResetSession();
  DoorSession& s = Session();
  s.started = true;
  s.localMode = false;
  s.exitInfo.setStatusPage(10);
  s.exitInfo.SetText(exit_info::kUserName, 35, "Test Caller");
  ResetOutputPath();
  SetEmulation(Emulation::Ansi);
  line_ = OpenSocketCallerLine();
  ASSERT_GE(line_.callerFd, 0);
}

void OutputTest::TearDown() { CloseSocketCallerLine(line_); }

void OutputTest::SetEmulation(Emulation emulation) {
  Session().ansi = emulation == Emulation::Ansi;
  Session().avatar = emulation == Emulation::Avatar;
}

void OutputTest::Write(std::string_view text) { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }

std::string OutputTest::Sent() {
  // The caller sees the gathered output once the door waits; the test looks now.
  PushOutput();
  std::string got;
  char buffer[4096];
  for (;;) {
    ssize_t n = recv(line_.callerFd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string OutputTest::Row(int row) const {
  std::string text;
  for (int column = 1; column <= platform::kScreenColumns; ++column) text += static_cast<char>(Char(column, row));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::uint8_t OutputTest::Char(int column, int row) const {
  return platform::VideoMemory::Screen().Char(column - 1, row - 1);
}

std::uint8_t OutputTest::Attr(int column, int row) const {
  return platform::VideoMemory::Screen().Attr(column - 1, row - 1);
}

platform::CursorPosition OutputTest::Cursor() const { return platform::LocalCursor(); }

void OutputTest::Goto(int column, int row) { platform::LocalGoto(column, row); }

}  // namespace portix::testing
