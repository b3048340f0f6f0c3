// What waiting for a key costs, and how soon the door acts on what happens
// meanwhile:
//   - the real showfile door waits for a key for 10 seconds, its caller on a
//     socket: the CPU it uses (from /proc/PID/schedstat) and how often it
//     wakes (its voluntary context switches); goal: below 1 ms of CPU, at
//     most one wake a second;
//   - the caller hangs up while it waits: the time until the door has ended
//     (log line and EXITINFO.BBS written); goal: within a second;
//   - in this process, GetKey waiting on a socket pair: the time from a key's
//     sending to GetKey returning it, over 200 keys; goal: within 2 ms;
//   - in this process, a 2-second DelayWithKeys while the caller has sent
//     all the line holds (the key buffers fill, the rest waits in the line):
//     CPU and wakes; goal: as idle, a wake a second, not a wake at once for
//     the bytes left in the line;
//   - in this process, the wait for the output to drain (as at the end of a
//     display) to a caller on a socket pair who takes 256 bytes every 2 ms,
//     64 KB in all: how often the port looked at the line meanwhile; goal: a
//     few dozen times, not once a millisecond.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_figures.h"
#include "door/input/delay.h"
#include "door/input/key_input.h"
#include "door/input/session_watch.h"
#include "door/output/caller_port.h"
#include "door/output/output_channel.h"
#include "door/session/door_session.h"
#include "platform/port.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kIdleTime = 10s;
constexpr int kKeys = 200;

void IdleDoorAndHangUp() {
  e2e::TempDir bbs;
  sample_bbs::SampleBbsOptions options;
  options.directory = bbs.path();
  options.baudRate = 38400;
  sample_bbs::SampleBbs written;
  if (!sample_bbs::WriteSampleBbs(options, written).ok()) {
    std::printf("idle door: the sample BBS could not be written\n");
    return;
  }
  std::filesystem::create_symlink(SHOWFILE_BINARY, written.doorDir / "showfile");
  e2e::WriteFile(bbs / "show.txt", "press a key");

  int fds[2];
  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
  e2e::DoorCommand command;
  command.program = (written.doorDir / "showfile").string();
  command.args = {bbs / "show.txt"};
  command.directory = written.nodeDir.string();
  command.env["RA"] = bbs / "ra";
  command.env["PORTIX_LOCAL"] = "none";
  command.env["PORTIX_PORT"] = "fd:0";
  command.stdinFd = fds[0];
  e2e::DoorProcess door(command);
  close(fds[0]);
  e2e::ReadUntil(fds[1], "press a key");
  std::this_thread::sleep_for(200ms);  // start-up's last steps

  const std::int64_t cpuBefore = bench::ReadSchedStat(door.pid()).cpuNs;
  const long wakesBefore = bench::VoluntarySwitches(door.pid());
  std::this_thread::sleep_for(kIdleTime);
  const double cpuMs = static_cast<double>(bench::ReadSchedStat(door.pid()).cpuNs - cpuBefore) / 1e6;
  const long wakes = bench::VoluntarySwitches(door.pid()) - wakesBefore;
  const double seconds = std::chrono::duration<double>(kIdleTime).count();
  std::printf("idle door, %.0f s waiting for a key: %.3f ms CPU, %ld wakes (%.1f a second)\n", seconds, cpuMs,
              wakes, static_cast<double>(wakes) / seconds);

  const std::int64_t hangUp = bench::NowNs();
  close(fds[1]);
  const e2e::DoorResult result = door.Wait();
  const double endMs = static_cast<double>(bench::NowNs() - hangUp) / 1e6;
  const bool logged = e2e::ReadFile((written.systemDir / "RA.LOG").string()).find("Carrier lost.") != std::string::npos;
  std::printf("caller hangs up while the door waits: ended after %.1f ms, exit code %d, %s\n", endMs,
              result.exitCode, logged ? "\"Carrier lost.\" logged" : "nothing logged");
}

// A door session in this process, its caller on fd.
void StartSessionOn(int fd) {
  setenv("PORTIX_LOCAL", "none", 1);
  setenv("PORTIX_PORT", ("fd:" + std::to_string(fd)).c_str(), 1);
  portix::DoorSession& s = portix::Session();
  s.started = true;
  s.localMode = false;
  s.ansi = true;
  s.exitInfo.setStatusPage(10);
  s.exitInfo.setTimeLimit(60);
  s.exitInfo.SetText(portix::exit_info::kUserName, 35, "Bench Caller");
  portix::SetPort(0);
  portix::OpenPort();
  portix::InstallOutputChannel();
  portix::StartSessionWatch();
}

void EndSession() {
  portix::RestoreOutputChannel();
  portix::ClosePort();
  portix::Session().remoteKeys.clear();
}

void KeyLatency() {
  int fds[2];
  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
  StartSessionOn(fds[0]);

  std::atomic<std::int64_t> sentAt{0};
  std::atomic<bool> taken{true};
  std::thread caller([&] {
    for (int key = 0; key < kKeys; ++key) {
      while (!taken) std::this_thread::sleep_for(100us);
      // A pause long enough that GetKey is asleep in poll() when the key comes.
      std::this_thread::sleep_for(5ms);
      taken = false;
      sentAt = bench::NowNs();
      [[maybe_unused]] ssize_t ignored = send(fds[1], "k", 1, 0);
    }
  });
  std::vector<double> latencies;
  for (int key = 0; key < kKeys; ++key) {
    portix::GetKey();
    latencies.push_back(static_cast<double>(bench::NowNs() - sentAt) / 1e6);
    taken = true;
  }
  caller.join();
  std::sort(latencies.begin(), latencies.end());
  std::printf("caller's key to GetKey, %d keys: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n", kKeys,
              latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100], latencies.back());
  EndSession();
  close(fds[0]);
  close(fds[1]);
}

void DelayWithAFullLine() {
  int fds[2];
  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
  StartSessionOn(fds[0]);
  const std::string keys(1 << 20, 'k');
  std::size_t sent = 0;
  for (ssize_t n = 1; n > 0 && sent < keys.size(); sent += static_cast<std::size_t>(std::max<ssize_t>(n, 0))) {
    n = send(fds[1], keys.data() + sent, keys.size() - sent, MSG_DONTWAIT);
  }
  const std::int64_t cpuBefore = bench::ReadSchedStat(getpid()).cpuNs;
  const long wakesBefore = bench::VoluntarySwitches(getpid());
  portix::DelayWithKeys(2000);
  const double cpuMs = static_cast<double>(bench::ReadSchedStat(getpid()).cpuNs - cpuBefore) / 1e6;
  const long wakes = bench::VoluntarySwitches(getpid()) - wakesBefore;
  std::printf("2 s delay with %zu KB of the caller's keys in the line: %.3f ms CPU, %ld wakes, %zu keys taken in\n",
              sent >> 10, cpuMs, wakes, portix::Session().remoteKeys.size());
  EndSession();
  close(fds[0]);
  close(fds[1]);
}

void DrainToASlowCaller() {
  int fds[2];
  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
  std::string error;
  std::unique_ptr<platform::Port> port = platform::OpenPort("fd:" + std::to_string(fds[0]), 0, &error);
  if (!port) {
    std::printf("drain to a slow caller: no line (%s)\n", error.c_str());
    return;
  }
  constexpr std::size_t kTotal = 64 * 1024;
  std::atomic<bool> done{false};
  std::thread caller([&] {
    char buffer[256];
    std::size_t taken = 0;
    while (taken < kTotal && !done) {
      std::this_thread::sleep_for(2ms);
      const ssize_t n = recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) taken += static_cast<std::size_t>(n);
    }
  });
  const std::string bytes(kTotal, 'x');
  port->Send({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  const std::uint64_t before = port->Activity();
  const std::int64_t start = bench::NowNs();
  port->WaitDrained();
  const double ms = static_cast<double>(bench::NowNs() - start) / 1e6;
  const std::uint64_t looks = port->Activity() - before;
  done = true;
  caller.join();
  std::printf("output drained to a caller taking 128 KB a second, 64 KB: %.0f ms, the line looked at %llu times\n", ms,
              static_cast<unsigned long long>(looks));
  port.reset();
  close(fds[1]);
}

}  // namespace

int main() {
  KeyLatency();
  DelayWithAFullLine();
  DrainToASlowCaller();
  IdleDoorAndHangUp();
  return 0;
}
