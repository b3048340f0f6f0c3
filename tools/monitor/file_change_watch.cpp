#include "tools/monitor/file_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

namespace monitor {

FileChangeWatch::FileChangeWatch(const std::string& path) {
  const std::filesystem::path file(path);
  name_ = file.filename().string();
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

bool FileChangeWatch::TakeEvents() {
  if (fd_ < 0) return false;
  bool aboutTheFile = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return aboutTheFile;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && name_ == event->name) aboutTheFile = true;
      if (event->mask & IN_Q_OVERFLOW) aboutTheFile = true;  // some were lost: look anyway
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace monitor
