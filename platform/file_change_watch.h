#pragma once
// Hears when a file may have changed: an inotify watch on the directory that
// holds it, so that its writes and its creation afresh (the node's next door)
// are both heard. A door announces changes of its screen file by a write (see
// platform/video_memory.h), so a monitor sleeps until one comes.

#include <string>

namespace platform {

class FileChangeWatch {
 public:
  explicit FileChangeWatch(const std::string& path);
  ~FileChangeWatch();
  FileChangeWatch(const FileChangeWatch&) = delete;
  FileChangeWatch& operator=(const FileChangeWatch&) = delete;

  // Readable when events wait; -1 when the directory cannot be watched (the
  // watcher must then look on its own).
  int Fd() const { return fd_; }
  // Takes the waiting events (about the file or others in its directory:
  // the watcher looks at the file after any of them).
  void TakeEvents();

 private:
  int fd_ = -1;
};

}  // namespace platform
