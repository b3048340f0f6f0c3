#pragma once
// Running the real binaries in end-to-end tests: a child process in a chosen
// directory with its own environment, standard input from /dev/null (or a
// descriptor), standard output and error captured (or descriptors of the
// test's), and the sysop's screen read back from its PORTIX_VIDEO file.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The build tree (PORTIX_BUILD_DIR, set by CTest) and the binaries in it.
std::string BuildDir();
std::string ZonepickBinary();

struct DoorCommand {
  std::string program;
  std::vector<std::string> args;
  std::string directory;                       // where it starts
  std::map<std::string, std::string> env;      // added to a clean environment
  int stdinFd = -1;                            // -1: /dev/null
  int stdoutFd = -1;                           // -1: captured
  std::map<int, int> inheritedFds{};           // the door's descriptor N: a copy of the test's descriptor

  int stderrFd = -1;                           // -1: captured
};

struct DoorResult {
  int exitCode = -1;   // -1 when killed by a signal
  int signal = 0;
  std::string out;
  std::string err;
  std::int64_t cpuNs = 0;  // user and system CPU of the process (and its waited-for children)
  long maxRssKb = 0;       // its peak resident memory
};

// Starts the command; the caller waits with Wait.
class DoorProcess {
 public:
  explicit DoorProcess(const DoorCommand& command);
  ~DoorProcess();
  int pid() const { return pid_; }
  void Signal(int sig);
  // Waits for the end (at most timeout; then the process is killed).
  DoorResult Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // The same, calling meanwhile about every 20 ms until the end.
  DoorResult Wait(const std::function<void()>& meanwhile, std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  int pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  bool waited_ = false;
};

// For Wait: writes key to fd on every call, as a caller or sysop who sees
// nothing happen presses the key again. A door drops the keys typed while it
// finishes showing a file, so a test cannot know when one key is enough.
std::function<void()> KeepPressing(int fd, std::string key);

DoorResult RunDoor(const DoorCommand& command, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// The 80 x 25 screen of a PORTIX_VIDEO file.
class ScreenFile {
 public:
  explicit ScreenFile(const std::string& path);
  // Row 1..25 as text (cp437 bytes), trailing blanks removed.
  std::string Row(int row) const;
  std::uint8_t Attr(int column, int row) const;
  bool Contains(const std::string& text) const;
  std::string Dump() const;

 private:
  std::string bytes_;
};

// Waits until the screen of a PORTIX_VIDEO file shows text, at most timeout.
bool WaitForScreen(const std::string& screenPath, const std::string& text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The sysop's keyboard of a headless door: a FIFO named by PORTIX_KEYS, whose
// bytes the door reads as the keys of the sysop's terminal.
class KeysFifo {
 public:
  explicit KeysFifo(std::string path);  // creates the FIFO
  ~KeysFifo();
  void Attach(DoorCommand& command) const { command.env["PORTIX_KEYS"] = path_; }
  // Types the bytes; the first call waits (up to 10 s) for the door to open
  // the FIFO. False when it never did.
  bool Type(const std::string& bytes);

 private:
  std::string path_;
  int fd_ = -1;
};

// Reads fd until wanted has arrived, the line closes or 10 s pass; returns
// everything read.
std::string ReadUntil(int fd, const std::string& wanted);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// A fresh temporary directory, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace e2e
