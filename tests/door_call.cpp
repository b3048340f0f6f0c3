#include "tests/door_call.h"

#include <utility>

namespace e2e {

DoorCall::DoorCall(DoorCommand command) {
  pty_.Attach(command);
  door_.emplace(command);
  pty_.CloseDoorEnd();
}

bool DoorCall::ReadUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done(received_)) {
    if (closed_ || pty_.fd() < 0 || std::chrono::steady_clock::now() > deadline) return false;
    if (!ReadFor(pty_.fd(), 20, received_)) closed_ = true;
  }
  return true;
}

bool DoorCall::ReadUntilText(const std::string& text, std::size_t from) {
  return ReadUntil([&](const std::string& got) { return got.size() > from && got.find(text, from) != std::string::npos; });
}

bool DoorCall::ReadUntilList(std::size_t from) {
  return ReadUntil([from](const std::string& got) { return ListDrawn(got, from); });
}

void DoorCall::Press(const std::string& keys) { Send(pty_.fd(), keys); }

DoorResult DoorCall::End(std::chrono::milliseconds timeout) {
  if (pty_.fd() >= 0) ReadUntil([](const std::string&) { return false; }, timeout);
  return door_->Wait(timeout);
}

bool ListDrawn(const std::string& text, std::size_t from) {
  if (from >= text.size()) return false;
  const std::size_t indicator = text.find("] <", from);
  // The bar is drawn after the indicator and the cursor put back on its last
  // column, one column left.
  return indicator != std::string::npos && text.find("\x1B[1D", indicator) != std::string::npos;
}

}  // namespace e2e
