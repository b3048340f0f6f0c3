// What watching a headless node costs: zonepick-monitor on a pseudo-terminal
// watching the real showfile door (caller on a socket, screen in
// PORTIX_VIDEO, keys through PORTIX_KEYS) while the door waits for a key.
//   - 10 seconds of an unchanging screen: the monitor's CPU and the times it
//     ran (from /proc/PID/schedstat); goal: below 3 ms of CPU, about one run a
//     second (the monitor sleeps until the door tells of a change);
//   - the sysop switches a status page through the FIFO on that quiet node:
//     the time until the monitor has drawn the new page; goal: within 20 ms.

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/process_figures.h"
#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tests/waiting_door.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kIdleTime = 10s;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads what the monitor draws for up to timeout; true once wanted is among it.
bool DrawnWithin(int fd, const std::string& wanted, std::chrono::milliseconds timeout) {
  std::string drawn;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!e2e::ReadFor(fd, 5, drawn)) return false;
    if (drawn.find(wanted) != std::string::npos) return true;
  }
  return false;
}

void IdleMonitor() {
  e2e::WaitingDoor door(SHOWFILE_BINARY);
  if (!door.ok()) {
    std::printf("monitor: the door did not start\n");
    return;
  }

  e2e::PtyCaller terminal;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(terminal.fd(), TIOCSWINSZ, &size);
  e2e::DoorCommand monitor;
  monitor.program = MONITOR_BINARY;
  monitor.args = {door.screenFile(), door.keysFifo()};
  monitor.directory = door.bbs().path();
  terminal.Attach(monitor);
  e2e::DoorProcess monitorProcess(monitor);
  terminal.CloseDoorEnd();
  if (!DrawnWithin(terminal.fd(), "press a key", 5s)) {
    std::printf("monitor: it never drew the door's screen\n");
    return;
  }
  std::this_thread::sleep_for(200ms);

  const bench::SchedStat before = bench::ReadSchedStat(monitorProcess.pid());
  std::this_thread::sleep_for(kIdleTime);
  const bench::SchedStat after = bench::ReadSchedStat(monitorProcess.pid());
  const double seconds = std::chrono::duration<double>(kIdleTime).count();
  std::printf("monitor of an idle door, %.0f s: %.3f ms CPU, ran %ld times (%.1f a second)\n", seconds,
              static_cast<double>(after.cpuNs - before.cpuNs) / 1e6, after.runs - before.runs,
              static_cast<double>(after.runs - before.runs) / seconds);

  const auto pressed = std::chrono::steady_clock::now();
  door.keys().Type("\x1b[13~");  // F3: the door shows status page 3
  const bool drawn = DrawnWithin(terminal.fd(), "UpLoads:", 5s);
  std::printf("status page switched through the FIFO: %s after %.1f ms\n", drawn ? "drawn by the monitor" : "not drawn",
              SecondsSince(pressed) * 1000);

  e2e::Send(terminal.fd(), "\x1d");
  monitorProcess.Wait();
  e2e::Send(door.callerFd(), "k");
  door.process().Wait();
}

}  // namespace

int main() {
  IdleMonitor();
  return 0;
}
