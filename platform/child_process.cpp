#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/video_memory.h"

namespace platform {
namespace {

// SIGINT and SIGQUIT ignored for a scope, as system(3) does while it waits.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInterrupt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  ~KeyboardSignalsIgnored() {
    sigaction(SIGINT, &savedInterrupt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  struct sigaction savedInterrupt_ {};
  struct sigaction savedQuit_ {};
};

bool IsOwnControllingTerminal(int fd) {
  const pid_t session = tcgetsid(fd);
  return session >= 0 && session == getsid(0);
}

// In the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void ExecChild(const char* program, char* const* argv, const int* console, bool newSession,
                            int reportFd) {
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTTOU, SIGTTIN, SIGTSTP}) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (console != nullptr) {
    // Copies above 2 first, so that sources among 0..2 are not overwritten
    // before they are used.
    int copies[3];
    for (int i = 0; i < 3; ++i) copies[i] = fcntl(console[i], F_DUPFD_CLOEXEC, 3);
    for (int i = 0; i < 3; ++i) {
      if (copies[i] >= 0) dup2(copies[i], i);
    }
  }
  if (newSession) {
    setsid();
    if (isatty(0)) ioctl(0, TIOCSCTTY, 0);  // refused when another session has it
  }
  execvp(program, argv);
  const int error = errno;
  [[maybe_unused]] ssize_t ignored = write(reportFd, &error, sizeof error);
  _exit(127);
}

}  // namespace

ChildResult RunChildProgram(const ChildProgram& child) {
  ChildResult result;
  if (child.program.empty()) return result;

  std::vector<std::string> words;
  words.reserve(child.arguments.size() + 1);
  words.push_back(child.program);
  words.insert(words.end(), child.arguments.begin(), child.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int nullFd = -1;
  int console[3] = {-1, -1, -1};
  if (child.console) {
    const int wanted[3] = {child.console->in, child.console->out, child.console->err};
    for (int i = 0; i < 3; ++i) {
      if (wanted[i] < 0 && nullFd < 0) nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
      console[i] = wanted[i] >= 0 ? wanted[i] : nullFd;
    }
  }

  // The child reports a failed exec through this pipe; a successful exec
  // closes it unwritten.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    if (nullFd >= 0) close(nullFd);
    return result;
  }

  const bool newSession = child.console && child.console->ownSession && !IsOwnControllingTerminal(console[0]);
  KeyboardSignalsIgnored keyboardSignals;
  // The program may draw on the same screen file: what this process holds
  // back of the screen is there before it starts.
  SettleScreen();
  const pid_t pid = fork();
  if (pid == 0) ExecChild(argv[0], argv.data(), child.console ? console : nullptr, newSession, report[1]);
  close(report[1]);
  if (nullFd >= 0) close(nullFd);
  if (pid < 0) {
    close(report[0]);
    return result;
  }

  int execError = 0;
  ssize_t got;
  do {
    got = read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  result.started = got == 0;

  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == pid && result.started) {
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace platform
