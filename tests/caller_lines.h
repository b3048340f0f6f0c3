#pragma once
// The caller's side of a door's line in end-to-end tests: a pseudo-terminal
// whose slave is the door's standard input and output, or a socket pair whose
// door end is inherited as descriptor 0 (PORTIX_PORT=fd:0 or telnet:0). The
// test reads and writes fd(); the door's end is closed in the test after the
// start (CloseDoorEnd), so a hang-up is the test closing its end.

#include <string>

#include "tests/door_process.h"

namespace e2e {

class PtyCaller {
 public:
  PtyCaller();
  ~PtyCaller();
  void Attach(DoorCommand& command) const;
  void CloseDoorEnd();
  void HangUp();
  int fd() const { return master_; }
  int doorFd() const { return slave_; }  // the door's end, until CloseDoorEnd

 private:
  int master_ = -1;
  int slave_ = -1;
};

class SocketCaller {
 public:
  SocketCaller();
  ~SocketCaller();
  void Attach(DoorCommand& command) const { command.stdinFd = fds_[0]; }
  void CloseDoorEnd();
  void HangUp();
  int fd() const { return fds_[1]; }
  int doorFd() const { return fds_[0]; }  // the door's end, until CloseDoorEnd

 private:
  int fds_[2] = {-1, -1};
};

// Sends bytes on the caller's line; false when they did not all go.
bool Send(int fd, const std::string& bytes);

// What arrives on fd within wait, appended to into; false once the line has
// closed.
bool ReadFor(int fd, int waitMs, std::string& into);

}  // namespace e2e
