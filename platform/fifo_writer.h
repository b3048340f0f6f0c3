#pragma once
// Writing into a FIFO whose reader comes and goes, such as a door's
// PORTIX_KEYS: the FIFO is opened when there is something to write and a
// reader is there, and nothing ever waits for one.

#include <string>
#include <string_view>

namespace platform {

class FifoWriter {
 public:
  explicit FifoWriter(std::string path) : path_(std::move(path)) {}
  ~FifoWriter();
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

  // Whether the path names a FIFO (the reason in *error when not).
  bool IsFifo(std::string* error = nullptr) const;

  // Writes the bytes whole; false (the bytes dropped) when no reader has the
  // FIFO open, or it is full.
  bool Write(std::string_view bytes);

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace platform
