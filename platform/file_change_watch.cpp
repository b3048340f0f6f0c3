#include "platform/file_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

namespace platform {

FileChangeWatch::FileChangeWatch(const std::string& path) {
  const std::filesystem::path file(path);
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  constexpr std::uint32_t kEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
  if (inotify_add_watch(fd_, directory.c_str(), kEvents) < 0) {
    close(fd_);
    fd_ = -1;
  }
}

FileChangeWatch::~FileChangeWatch() {
  if (fd_ >= 0) close(fd_);
}

void FileChangeWatch::TakeEvents() {
  if (fd_ < 0) return;
  alignas(inotify_event) char buffer[4096];
  while (read(fd_, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace platform
