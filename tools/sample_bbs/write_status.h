#pragma once
// The outcome of writing one sample file: ok, or a message that says which file
// or field could not be written and why.

#include <string>
#include <utility>

namespace sample_bbs {

class WriteStatus {
 public:
  static WriteStatus Ok() { return WriteStatus(); }
  static WriteStatus Error(std::string message) { return WriteStatus(std::move(message)); }

  bool ok() const { return message_.empty(); }
  const std::string& message() const { return message_; }

 private:
  WriteStatus() = default;
  explicit WriteStatus(std::string message) : message_(std::move(message)) {}
  std::string message_;  // empty when ok
};

}  // namespace sample_bbs
