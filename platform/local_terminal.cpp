#include "platform/local_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/halt.h"
#include "platform/local_console.h"
#include "platform/screen_renderer.h"
#include "platform/unusable_settings.h"
#include "platform/video_memory.h"
#include "platform/wait.h"

namespace platform {
namespace {

struct TerminalState {
  bool decided = false;
  bool closedForGood = false;  // closed as a final step: never opened again
  bool finalStepAdded = false;
  bool stdioIsCaller = false;
  bool deferred = false;  // the choice waits for SetStdioIsCallerLine
  bool suspended = false;  // lent to another program: no drawing, no key reads
  int inFd = -1;
  int outFd = -1;
  bool ownsFd = false;  // opened here (not standard input/output)
  bool modeSaved = false;
  termios savedMode{};
  int keysFd = -1;
  int keysWriteFd = -1;  // the FIFO's own writer, so it never reads as ended
  ScreenRenderer renderer;
};

TerminalState& Terminal() {
  static TerminalState state;
  return state;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// False when the terminal cannot take output any more.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      // Standard output may have been made non-blocking by someone else.
      pollfd writable{fd, POLLOUT, 0};
      poll(&writable, 1, -1);
    } else if (!(n < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

int OpenDevice(const char* path) {
  int fd;
  do {
    fd = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void OpenKeysFifo(TerminalState& t) {
  const char* path = std::getenv("PORTIX_KEYS");
  if (path == nullptr || *path == '\0') return;
  t.keysFd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (t.keysFd < 0) {
    NoteUnusableSetting("PORTIX_KEYS", path, std::strerror(errno));
    return;
  }
  struct stat info;
  if (fstat(t.keysFd, &info) == 0 && S_ISDIR(info.st_mode)) {
    NoteUnusableSetting("PORTIX_KEYS", path, "a directory");
    CloseFd(t.keysFd);
  } else if (fstat(t.keysFd, &info) == 0 && S_ISFIFO(info.st_mode)) {
    t.keysWriteFd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  }
}

void ChooseTerminal(TerminalState& t) {
  const char* choice = std::getenv("PORTIX_LOCAL");
  if (choice == nullptr || *choice == '\0') {
    if (!t.stdioIsCaller && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
      t.inFd = STDIN_FILENO;
      t.outFd = STDOUT_FILENO;
    }
    return;
  }
  const std::string_view name = choice;
  if (name == "none") return;
  const char* device = name == "tty" ? "/dev/tty" : choice;
  const int fd = OpenDevice(device);
  if (fd < 0) {
    NoteUnusableSetting("PORTIX_LOCAL", device, std::strerror(errno));
    return;
  }
  t.inFd = t.outFd = fd;
  t.ownsFd = true;
}

// Raw mode made from the mode the terminal had before the door took it.
void ApplyRawMode(const TerminalState& t) {
  termios raw = t.savedMode;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(t.inFd, TCSANOW, &raw);
}

void EnterRawMode(TerminalState& t) {
  if (tcgetattr(t.inFd, &t.savedMode) != 0) return;  // not a terminal: output only
  t.modeSaved = true;
  ApplyRawMode(t);
}

// A program the terminal was lent to may have left its own process group in
// front (an interactive shell with job control); the door's output and mode
// changes would then stop it. SIGTTOU is held off while it takes the
// terminal back.
void ReclaimForeground(int fd) {
  const pid_t front = tcgetpgrp(fd);
  if (front < 0 || front == getpgrp()) return;  // not the controlling terminal, or in front already
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &saved);
  tcsetpgrp(fd, getpgrp());
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

std::string CursorTo(CursorPosition at) {
  return "\x1b[" + std::to_string(at.row) + ";" + std::to_string(at.column) + "H";
}

// The terminal went away (hang-up, closed window): stop drawing on it.
void LoseOutput(TerminalState& t) {
  if (t.ownsFd) {
    if (t.inFd == t.outFd) t.inFd = -1;
    CloseFd(t.outFd);
  }
  t.outFd = -1;
  t.modeSaved = false;
}

// Reads one byte from fd when one is waiting; -1 when none, -2 when the input
// has ended or failed for good.
int ReadWaitingByte(int fd, bool mayBlock) {
  if (mayBlock) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, 0) <= 0) return -1;
  }
  std::uint8_t byte;
  const ssize_t n = read(fd, &byte, 1);
  if (n == 1) return byte;
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return -1;
  return -2;
}

}  // namespace

void SetStdioIsCallerLine(bool isCaller) {
  Terminal().stdioIsCaller = isCaller;
  Terminal().deferred = false;
}

void DeferLocalTerminalChoice() { Terminal().deferred = true; }

namespace {
// Uses of the terminal open it on first use, unless the choice has to wait
// until it is known whether standard input/output carry the caller.
void OpenWhenChosen() {
  if (!Terminal().deferred) OpenLocalTerminal();
}
}  // namespace

void OpenLocalTerminal() {
  TerminalState& t = Terminal();
  if (t.decided || t.closedForGood) return;
  t.decided = true;
  if (!t.finalStepAdded) {
    t.finalStepAdded = true;
    AddFinalStep(CloseLocalTerminal);
  }
  OpenKeysFifo(t);
  ChooseTerminal(t);
  if (t.outFd < 0) return;
  EnterRawMode(t);
  t.renderer.Invalidate();
  SetBeepHandler(LocalBeep);
  if (!WriteAll(t.outFd, "\x1b[?7l")) LoseOutput(t);  // no automatic margins
}

bool LocalTerminalPresent() {
  OpenWhenChosen();
  return Terminal().outFd >= 0;
}

void RefreshLocalScreen() {
  AnnounceScreenChange(false);  // to a monitor, also on a node without a terminal
  OpenWhenChosen();
  TerminalState& t = Terminal();
  if (t.outFd < 0 || t.suspended) return;
  const std::string bytes = t.renderer.Render(VideoMemory::Screen(), LocalCursor());
  if (!bytes.empty() && !WriteAll(t.outFd, bytes)) LoseOutput(t);
}

void RefreshOpenLocalScreen() {
  if (Terminal().decided) RefreshLocalScreen();
}

int LocalTerminalInputFd() {
  OpenWhenChosen();
  return Terminal().inFd;
}

int LocalKeysFifoFd() {
  OpenWhenChosen();
  return Terminal().keysFd;
}

bool LocalKeySourcePresent() {
  OpenWhenChosen();
  return Terminal().inFd >= 0 || Terminal().keysFd >= 0;
}

std::optional<std::uint8_t> ReadLocalKeyByte() {
  OpenLocalTerminal();
  TerminalState& t = Terminal();
  if (t.suspended) return std::nullopt;
  if (t.inFd >= 0) {
    const int byte = ReadWaitingByte(t.inFd, true);
    if (byte >= 0) return static_cast<std::uint8_t>(byte);
    if (byte == -2) t.inFd = -1;  // ended: poll it no more (the output may live on)
  }
  if (t.keysFd >= 0) {
    const int byte = ReadWaitingByte(t.keysFd, false);
    if (byte >= 0) return static_cast<std::uint8_t>(byte);
    if (byte == -2) CloseFd(t.keysFd);  // not a FIFO, and at its end
  }
  return std::nullopt;
}

bool WaitLocalKey(int timeoutMs, int alsoFd) {
  OpenLocalTerminal();
  const TerminalState& t = Terminal();
  const std::array<int, 3> fds = {t.suspended ? -1 : t.inFd, t.suspended ? -1 : t.keysFd, alsoFd};
  const int ready = WaitReadable(fds, timeoutMs);
  return ready == 0 || ready == 1;
}

void LocalBeep() {
  TerminalState& t = Terminal();
  if (t.outFd >= 0 && !t.suspended && !WriteAll(t.outFd, "\a")) LoseOutput(t);
}

void CloseLocalTerminal() {
  TerminalState& t = Terminal();
  if (Halting()) t.closedForGood = true;
  if (!t.decided) return;
  t.decided = false;
  if (t.outFd >= 0) {
    // Colours off, margins and cursor back, and the prompt below the picture.
    if (!t.suspended) WriteAll(t.outFd, "\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H\r\n");
    if (t.modeSaved) tcsetattr(t.inFd >= 0 ? t.inFd : t.outFd, TCSANOW, &t.savedMode);
    SetBeepHandler(nullptr);
  }
  if (t.ownsFd) {
    if (t.inFd != t.outFd) CloseFd(t.inFd);
    CloseFd(t.outFd);
  }
  t.inFd = t.outFd = -1;
  t.ownsFd = t.modeSaved = t.suspended = false;
  CloseFd(t.keysFd);
  CloseFd(t.keysWriteFd);
  t.renderer.Invalidate();
}

void SuspendLocalTerminal() {
  TerminalState& t = Terminal();
  if (!t.decided || t.suspended) return;
  RefreshLocalScreen();
  t.suspended = true;
  if (t.outFd < 0) return;
  if (!WriteAll(t.outFd, "\x1b[0m\x1b[?7h\x1b[?25h" + CursorTo(LocalCursor()))) {
    LoseOutput(t);
    return;
  }
  if (t.modeSaved) tcsetattr(t.inFd >= 0 ? t.inFd : t.outFd, TCSANOW, &t.savedMode);
}

void ResumeLocalTerminal() {
  TerminalState& t = Terminal();
  if (!t.suspended) return;
  t.suspended = false;
  if (t.outFd < 0) return;
  ReclaimForeground(t.outFd);
  if (t.modeSaved) ApplyRawMode(t);
  t.renderer.Invalidate();
  if (!WriteAll(t.outFd, "\x1b[?7l")) {
    LoseOutput(t);
    return;
  }
  RefreshLocalScreen();
}

bool LocalTerminalSuspended() { return Terminal().suspended; }

int LocalTerminalOutputFd() {
  OpenWhenChosen();
  return Terminal().outFd;
}

void DrawOnLocalTerminal(const VideoMemory& screen, CursorPosition cursor, bool fullRedraw,
                         std::string_view after) {
  OpenWhenChosen();
  TerminalState& t = Terminal();
  if (t.outFd < 0 || t.suspended) return;
  if (fullRedraw) t.renderer.Invalidate();
  std::string bytes = t.renderer.Render(screen, cursor);
  if (bytes.empty()) return;
  bytes += after;
  if (!WriteAll(t.outFd, bytes)) LoseOutput(t);
}

std::optional<int> LocalTerminalRows() {
  const int fd = LocalTerminalOutputFd();
  winsize size{};
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return std::nullopt;
  return size.ws_row;
}

}  // namespace platform
