#pragma once
// One call to a real door on a pseudo-terminal, as the tests of many nodes
// and of faults at each stage live it: the door started with the caller on a
// fresh line, what the caller has been sent so far, his keys, his hang-up.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "tests/caller_lines.h"
#include "tests/door_process.h"

namespace e2e {

class DoorCall {
 public:
  explicit DoorCall(DoorCommand command);

  // Reads until done(received) holds; false when the line closed or timeout
  // passed first.
  bool ReadUntil(const std::function<bool(const std::string&)>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Reads until text has arrived after the first `from` bytes.
  bool ReadUntilText(const std::string& text, std::size_t from = 0);
  // Reads until a picker list has been drawn after the first `from` bytes:
  // its page indicator ("[Page 1 of 2] <H>elp"), then the bar (its cursor put
  // back one column left).
  bool ReadUntilList(std::size_t from = 0);

  void Press(const std::string& keys);
  void HangUp() { pty_.HangUp(); }
  void Signal(int sig) { door_->Signal(sig); }
  int pid() const { return door_->pid(); }
  // The caller's end of the line, for a test that writes to it itself.
  int callerFd() const { return pty_.fd(); }

  // Reads on until the door has closed the line (unless the caller hung up),
  // then waits for its end.
  DoorResult End(std::chrono::milliseconds timeout = std::chrono::seconds(60));

  const std::string& received() const { return received_; }

 private:
  PtyCaller pty_;
  std::optional<DoorProcess> door_;
  std::string received_;
  bool closed_ = false;
};

// Whether a picker list was drawn in text after from (see ReadUntilList).
bool ListDrawn(const std::string& text, std::size_t from = 0);

}  // namespace e2e
