#pragma once
// A real door that waits for its caller's key: the showfile binary on a
// fresh sample BBS, a remote caller on a socket (PORTIX_PORT=fd:0), no
// sysop's terminal, the sysop's screen in a PORTIX_VIDEO file and his keys
// through a PORTIX_KEYS FIFO. For tests and benchmarks of what watches and
// drives a headless node.

#include <optional>
#include <string>

#include "tests/caller_lines.h"
#include "tests/door_process.h"

namespace e2e {

class WaitingDoor {
 public:
  // Starts the door and reads what the caller is sent until the door shows
  // its file (text, which ends "press a key"). ok() tells whether it got there.
  explicit WaitingDoor(const std::string& showfileBinary, const std::string& text = "press a key");

  bool ok() const { return ok_; }
  const TempDir& bbs() const { return bbs_; }
  std::string screenFile() const { return bbs_ / "screen.bin"; }
  std::string keysFifo() const { return bbs_ / "keys"; }
  std::string logFile() const { return bbs_ / "ra/RA.LOG"; }
  int callerFd() const { return caller_.fd(); }
  KeysFifo& keys() { return keys_; }
  DoorProcess& process() { return *process_; }

 private:
  TempDir bbs_;
  KeysFifo keys_{bbs_ / "keys"};
  SocketCaller caller_;
  std::optional<DoorProcess> process_;
  bool ok_ = false;
};

}  // namespace e2e
