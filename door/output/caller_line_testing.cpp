#include "door/output/caller_line_testing.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "door/output/ansi_mirror.h"
#include "door/output/avatar_filter.h"
#include "door/output/caller_charset.h"
#include "door/output/caller_port.h"
#include "door/output/control_codes.h"
#include "door/output/output_channel.h"
#include "door/output/output_codes.h"
#include "door/output/output_looks.h"
#include "door/output/terminal_state.h"
#include "platform/local_console.h"

namespace portix::testing {

void ResetOutputPath() {
  platform::ResetLocalConsole();
  platform::SetLocalTextAttr(7);
  platform::LocalClearWindow();
  ResetTerminalState();
  ResetAnsiMirror();
  ResetAvatarFilter();
  ResetOutputCodes();
  ResetControlCodes();
  ResetOutputLooks();
  SetCallerCharset(CallerCharset::kCp437);
}

SocketCallerLine OpenSocketCallerLine() {
  SocketCallerLine line;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return line;
  line.doorFd = fds[0];
  line.callerFd = fds[1];
  setenv("PORTIX_PORT", ("fd:" + std::to_string(line.doorFd)).c_str(), 1);
  SetPort(0);
  OpenPort();
  InstallOutputChannel();
  return line;
}

void CloseSocketCallerLine(SocketCallerLine& line) {
  RestoreOutputChannel();
  ClosePort();
  SetPort(kNoPort);
  unsetenv("PORTIX_PORT");
  if (line.callerFd >= 0) close(line.callerFd);
  if (line.doorFd >= 0) close(line.doorFd);
  line = SocketCallerLine{};
}

void CallerReader::Start(int callerFd) {
  Stop(-1);
  fd_ = callerFd;
  stop_ = false;
  thread_ = std::thread([this] {
    char buffer[4096];
    while (!stop_) {
      pollfd readable{fd_, POLLIN, 0};
      if (poll(&readable, 1, 10) <= 0) continue;
      const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) read_.append(buffer, static_cast<std::size_t>(n));
    }
  });
}

std::string CallerReader::Stop(int callerFd) {
  if (thread_.joinable()) {
    stop_ = true;
    thread_.join();
  }
  std::string got = std::move(read_);
  read_.clear();
  char buffer[4096];
  for (ssize_t n; callerFd >= 0 && (n = recv(callerFd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

}  // namespace portix::testing
