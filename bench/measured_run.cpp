// measured_run FD PROGRAM [ARGUMENTS...]: runs PROGRAM as a child, with this
// process's descriptors (FD aside) and environment, and once it has ended
// writes "EXIT CPU_NS PEAK_KB\n" to descriptor FD: its exit code (-1 when a
// signal ended it), the CPU it used and its peak resident memory, as wait4
// reports them for that child alone. Then ends with the child's exit code.
//
// Why: a forked process keeps, across exec, the peak memory of what it was
// forked from, so a program started straight from a benchmark is charged
// with the benchmark's memory. This program is linked statically and holds
// little: forked from it, a program is charged with its own memory only.
// It uses no library beyond the system calls, for the same reason.

#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Appends the decimal digits of value (which may be negative) at out.
char* AppendNumber(char* out, std::int64_t value) {
  if (value < 0) {
    *out++ = '-';
    value = -value;
  }
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 127;
  const int reportFd = std::atoi(argv[1]);
  fcntl(reportFd, F_SETFD, FD_CLOEXEC);
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const auto ns = [](const timeval& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_usec * 1000; };
  char report[80];
  char* end = AppendNumber(report, exitCode);
  *end++ = ' ';
  end = AppendNumber(end, ns(usage.ru_utime) + ns(usage.ru_stime));
  *end++ = ' ';
  end = AppendNumber(end, usage.ru_maxrss);
  *end++ = '\n';
  [[maybe_unused]] const ssize_t written = write(reportFd, report, static_cast<std::size_t>(end - report));
  return exitCode < 0 ? 128 : exitCode;
}
