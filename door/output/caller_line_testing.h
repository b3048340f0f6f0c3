#pragma once
// Test support shared by the kit's in-process tests: the output path reset to
// its state at start, and the caller's line on one end of a socket pair with
// the kit's channel behind std::cout (the test plays the caller on the other
// end).

#include <atomic>
#include <string>
#include <thread>

namespace portix::testing {

// Local screen cleared in grey on black, cursor home; terminal state, ANSI
// mirror, AVATAR filter, output codes and the output path's looks as at start.
void ResetOutputPath();

struct SocketCallerLine {
  int doorFd = -1;
  int callerFd = -1;
};

// Opens the caller's line (PORTIX_PORT=fd:N) and installs the channel.
// callerFd is -1 when no socket pair could be had.
SocketCallerLine OpenSocketCallerLine();
// Restores the channel, releases the port and closes both ends (a callerFd of
// -1, already closed by the test, is skipped).
void CloseSocketCallerLine(SocketCallerLine& line);

// The caller taking what he is sent as it comes, on a thread of his own, as
// a terminal does (a door that waits for its output to reach him needs one).
class CallerReader {
 public:
  ~CallerReader() { Stop(-1); }
  void Start(int callerFd);
  // Stops reading (when started); what was read since Start, and what is
  // still waiting on callerFd (-1: the caller's end is closed).
  std::string Stop(int callerFd);
  bool Reading() const { return thread_.joinable(); }

 private:
  int fd_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::string read_;
};

}  // namespace portix::testing
