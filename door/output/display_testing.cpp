#include "door/output/display_testing.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "door/language/language_state.h"
#include "door/output/caller_port.h"
#include "door/session/door_session.h"
#include "platform/dos_file.h"

namespace portix::testing {

namespace fs = std::filesystem;

DisplayTree::DisplayTree() {
  std::string pattern = (fs::temp_directory_path() / "display-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  root_ = pattern;
  for (const char* dir : {"lang", "door", "cwd", "text"}) fs::create_directory(Path(dir));
  ResetLanguage();
  // As the BBS writes them: without a trailing separator where the kit adds
  // one, with one for the program's directory.
  Language().languageRecord.setTextDir(Path("lang"));
  Session().homeDir = Path("door/");
  Session().raConfig.SetText(ra_config::kDisplayFileDir, 60, Path("text"));
  startDir_ = platform::CurrentDirectory();
  platform::ChangeDirectory(Path("cwd"));
}

DisplayTree::~DisplayTree() {
  platform::ChangeDirectory(startDir_);
  ResetLanguage();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void DisplayTree::Put(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
  out << bytes;
}

AnsweringCaller::AnsweringCaller(int callerFd, std::string cue, std::vector<std::string> answers)
    : fd_(callerFd), cue_(std::move(cue)), answers_(std::move(answers)) {
  thread_ = std::thread([this] { Run(); });
}

AnsweringCaller::~AnsweringCaller() { Stop(); }

void AnsweringCaller::Run() {
  std::size_t answered = 0;
  std::size_t searchFrom = 0;
  char buffer[65536];
  while (!stop_) {
    pollfd readable{fd_, POLLIN, 0};
    if (poll(&readable, 1, 10) <= 0) continue;
    const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) continue;
    received_.append(buffer, static_cast<std::size_t>(n));
    if (cue_.empty()) continue;
    for (std::size_t at; answered < answers_.size() && (at = received_.find(cue_, searchFrom)) != std::string::npos;) {
      searchFrom = at + cue_.size();
      const std::string& keys = answers_[answered++];
      if (send(fd_, keys.data(), keys.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(keys.size())) return;
    }
    // A cue may arrive split over two reads.
    if (received_.size() > searchFrom + cue_.size()) searchFrom = received_.size() - cue_.size();
  }
}

std::string AnsweringCaller::Stop() {
  // Everything the door has for the line, as when it waits for its output to
  // drain, while the caller still reads.
  if (thread_.joinable()) WaitOutputDrained();
  if (thread_.joinable()) {
    stop_ = true;
    thread_.join();
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) break;
    received_.append(buffer, static_cast<std::size_t>(n));
  }
  return received_;
}

}  // namespace portix::testing
