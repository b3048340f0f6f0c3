// The caller's keys: arbitrary bytes from the caller, over a socket pair as
// the door's line (raw or speaking telnet), turned into PC keys by the key
// poll until none are left. One poll takes one key and what follows it: at
// most three characters (ESC [ x).
//
// Everything is sent before the first poll, so the door waits for the line
// only once the bytes are used up: in the middle of a sequence (a lone ESC,
// ESC [ without its last character). A termination signal made pending
// beforehand ends it there, as a hang-up would.
//
// Input: the caller's bytes; the last byte's low bit chooses telnet, its
// next bit a caller whose terminal speaks UTF-8.

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "door/input/remote_keys.h"
#include "door/output/caller_charset.h"
#include "door/output/caller_line_testing.h"
#include "door/output/caller_port.h"
#include "door/output/output_channel.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"

namespace {

using namespace portix;

constexpr std::size_t kMostCharactersOfAPoll = 3;

// Sends all of bytes, as far as the socket takes them without waiting.
void CallerSends(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent <= 0) return;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The clock stands still: no minute ends and no time warning is written.
  static platform::FakeClock clock;
  platform::SetCurrentClock(&clock);
  fuzz::ResetSessionInScratch();
  testing::ResetOutputPath();

  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) fuzz::Finding("no socket pair for the caller's line");
  const bool telnet = size > 0 && (data[size - 1] & 1) != 0;
  SetCallerCharset(size > 0 && (data[size - 1] & 2) != 0 ? CallerCharset::kUtf8 : CallerCharset::kCp437);
  ResetCallerUtf8();
  setenv("PORTIX_PORT", ((telnet ? "telnet:" : "fd:") + std::to_string(fds[0])).c_str(), 1);
  SetPort(0);

  DoorSession& s = Session();
  fuzz::RunUntilHalt([&] {
    OpenPort();
    InstallOutputChannel();
    CallerSends(fds[1], data, size);
    fuzz::EndAtTheNextWait();
    while (CharReceived()) {
      PollCallerLine();
      if (s.remoteKeys.size() > kMostCharactersOfAPoll) fuzz::Finding("one poll gave more than three characters");
      s.remoteKeys.clear();
    }
  });
  RestoreOutputChannel();
  ClosePort();
  SetPort(kNoPort);
  close(fds[1]);
  close(fds[0]);
  return 0;
}
