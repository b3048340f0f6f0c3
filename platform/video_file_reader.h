#pragma once
// Another program's screen, read from its PORTIX_VIDEO file (see
// platform/video_memory.h): a monitor takes a copy of the 4000 bytes
// whenever it looks.
//
// The file is read, never mapped: a file cut short or replaced while it is
// watched cannot fault the reader. When the path comes to name another file
// (the next door of the node created it afresh), that one is read from then
// on.

#include <cstdint>
#include <span>
#include <string>

#include "platform/video_memory.h"

namespace platform {

class VideoFileReader {
 public:
  explicit VideoFileReader(std::string path) : path_(std::move(path)) {}
  ~VideoFileReader();
  VideoFileReader(const VideoFileReader&) = delete;
  VideoFileReader& operator=(const VideoFileReader&) = delete;

  // Copies the screen into cells: what the file holds, and blanks in
  // attribute 7 past its end. False, with cells unchanged and the reason in
  // *error, when the file cannot be opened or read.
  bool Read(std::span<std::uint8_t, kScreenBytes> cells, std::string* error = nullptr);

  // Whether a running program shows its screen in the file last read (it
  // holds the file's lock, see MapVideoFile); false when Read has not found
  // one or the program has ended.
  bool HeldByAProgram() const;

 private:
  std::string path_;
  int fd_ = -1;
  unsigned long device_ = 0;
  unsigned long inode_ = 0;
};

}  // namespace platform
