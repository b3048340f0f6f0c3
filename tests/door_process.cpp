#include "tests/door_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

std::string BuildDir() {
  const char* dir = std::getenv("PORTIX_BUILD_DIR");
  return dir ? dir : ".";
}

std::string ZonepickBinary() { return BuildDir() + "/picker/zonepick"; }

DoorProcess::DoorProcess(const DoorCommand& command) {
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  if (command.stdoutFd < 0 && pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (command.stderrFd < 0 && pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> envStrings;
  for (const auto& [key, value] : command.env) envStrings.push_back(key + "=" + value);
  if (!command.env.count("PATH")) envStrings.push_back("PATH=/usr/bin:/bin");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    int in = command.stdinFd >= 0 ? command.stdinFd : open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(command.stdoutFd >= 0 ? command.stdoutFd : out[1], 1);
    dup2(command.stderrFd >= 0 ? command.stderrFd : err[1], 2);
    for (const auto& [target, source] : command.inheritedFds) {
      if (source == target) fcntl(target, F_SETFD, 0);  // kept open across exec
      else dup2(source, target);
    }
    if (!command.directory.empty() && chdir(command.directory.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const auto& a : command.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    setsid();
    execve(command.program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (out[1] >= 0) close(out[1]);
  if (err[1] >= 0) close(err[1]);
  outFd_ = out[0];
  errFd_ = err[0];
}

DoorProcess::~DoorProcess() {
  if (!waited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

void DoorProcess::Signal(int sig) { kill(pid_, sig); }

DoorResult DoorProcess::Wait(std::chrono::milliseconds timeout) { return Wait([] {}, timeout); }

DoorResult DoorProcess::Wait(const std::function<void()>& meanwhile, std::chrono::milliseconds timeout) {
  DoorResult result;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  rusage usage{};
  bool ended = false;
  while (true) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    poll(fds, 2, 20);
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP))) {
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
    if (!ended && wait4(pid_, &status, WNOHANG, &usage) == pid_) ended = true;
    if (ended) {
      // Collect what is still in the pipes.
      for (int fd : {outFd_, errFd_}) {
        if (fd < 0) continue;
        fcntl(fd, F_SETFL, O_NONBLOCK);
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
          (fd == outFd_ ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      }
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      wait4(pid_, &status, 0, &usage);
      break;
    }
    meanwhile();
  }
  waited_ = true;
  const auto ns = [](const timeval& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_usec * 1000; };
  result.cpuNs = ns(usage.ru_utime) + ns(usage.ru_stime);
  result.maxRssKb = usage.ru_maxrss;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::function<void()> KeepPressing(int fd, std::string key) {
  // The door may end between two presses: a write to its closed end must
  // fail, not end the test.
  signal(SIGPIPE, SIG_IGN);
  return [fd, key = std::move(key)] {
    [[maybe_unused]] const ssize_t written = write(fd, key.data(), key.size());
  };
}

DoorResult RunDoor(const DoorCommand& command, std::chrono::milliseconds timeout) {
  DoorProcess process(command);
  return process.Wait(timeout);
}

ScreenFile::ScreenFile(const std::string& path) : bytes_(ReadFile(path)) { bytes_.resize(4000, '\0'); }

std::string ScreenFile::Row(int row) const {
  std::string text;
  for (int column = 0; column < 80; ++column) text += bytes_[static_cast<std::size_t>((row - 1) * 160 + column * 2)];
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::uint8_t ScreenFile::Attr(int column, int row) const {
  return static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2 + 1)]);
}

bool ScreenFile::Contains(const std::string& text) const {
  for (int row = 1; row <= 25; ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

std::string ScreenFile::Dump() const {
  std::string all;
  for (int row = 1; row <= 25; ++row) all += Row(row) + "\n";
  return all;
}

bool WaitForScreen(const std::string& screenPath, const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ScreenFile(screenPath).Contains(text)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

KeysFifo::KeysFifo(std::string path) : path_(std::move(path)) {
  // The door may end between two keys: a write after its end must fail, not
  // end the test.
  signal(SIGPIPE, SIG_IGN);
  if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
}

KeysFifo::~KeysFifo() {
  if (fd_ >= 0) close(fd_);
}

bool KeysFifo::Type(const std::string& bytes) {
  // A FIFO takes a writer only once its reader has opened it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fd_ < 0) {
    fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) break;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string ReadUntil(int fd, const std::string& wanted) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "portix-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace e2e
