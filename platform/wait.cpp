#include "platform/wait.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/halt.h"
#include "platform/video_memory.h"

namespace platform {

std::int64_t SystemMonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::int64_t SystemMonotonicUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

namespace {

void (*beforeWaitHook)() = nullptr;
bool inBeforeWait = false;

void BeforeWait() {
  if (beforeWaitHook != nullptr && !inBeforeWait) {
    inBeforeWait = true;
    beforeWaitHook();
    inBeforeWait = false;
  }
  AnnounceScreenChange(true);
}

}  // namespace

void SetBeforeWait(void (*beforeWait)()) { beforeWaitHook = beforeWait; }

int WaitReadable(std::span<const int> fds, int timeoutMs) {
  CheckSignals();
  if (timeoutMs != 0) BeforeWait();
  const std::int64_t deadline = timeoutMs < 0 ? -1 : SystemMonotonicMs() + timeoutMs;
  std::vector<pollfd> set(fds.size() + 1);
  for (std::size_t i = 0; i < fds.size(); ++i) set[i] = pollfd{fds[i] < 0 ? -1 : fds[i], POLLIN, 0};
  for (;;) {
    // Asked again on every pass: it goes away once the program is halting.
    set.back() = pollfd{WakeFd(), POLLIN, 0};
    int wait = -1;
    if (deadline >= 0) {
      const std::int64_t left = deadline - SystemMonotonicMs();
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    const int ready = poll(set.data(), set.size(), wait);
    if (ready < 0) {
      if (errno != EINTR) return -1;  // only EINVAL/ENOMEM: nothing sensible to wait for
      CheckSignals();
      continue;
    }
    if (set.back().revents != 0) CheckSignals();
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // Hang-up and errors count as readable: the caller's read reports them.
      if (set[i].revents != 0) return static_cast<int>(i);
    }
    if (ready == 0 && wait >= 0 && SystemMonotonicMs() >= deadline) return -1;
  }
}

void DelayMs(int ms) {
  if (ms <= 0) {
    CheckSignals();
    return;
  }
  WaitReadable({}, ms);
}

}  // namespace platform
