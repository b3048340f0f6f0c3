// How much CPU the output path costs per byte: a megabyte of ANSI screen text
// (colour changes, cursor moves, line ends, some grave-accent codes) written
// to std::cout through the kit's channel, for a caller whose line discards
// everything (/dev/null). Prints nanoseconds of CPU per byte for each of the
// caller's emulations, and for an ANSI caller whose terminal speaks UTF-8
// beside the one that takes code page 437; then, for an ANSI caller on a socket (a thread of the
// bench reads and drops what he is sent), the same without and with stop keys
// set, as while a display file is shown: the stop-key check must add little.

#include <fcntl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/ansi_text.h"
#include "door/output/caller_charset.h"
#include "door/output/caller_port.h"
#include "door/output/output_channel.h"
#include "door/session/door_session.h"
#include "platform/local_console.h"

namespace {

constexpr std::size_t kTextSize = 1 << 20;
constexpr int kRounds = 5;

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double NsPerByte(const std::string& text) {
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const double start = CpuSeconds();
    // As display files are written: pieces of 128 bytes.
    for (std::size_t at = 0; at < text.size(); at += 128) {
      std::cout.write(text.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(128, text.size() - at)));
    }
    best = std::min(best, (CpuSeconds() - start) * 1e9 / static_cast<double>(text.size()));
  }
  return best;
}

}  // namespace

int main() {
  setenv("PORTIX_LOCAL", "none", 1);
  const int discard = open("/dev/null", O_RDWR);
  setenv("PORTIX_PORT", ("fd:" + std::to_string(discard)).c_str(), 1);

  portix::DoorSession& s = portix::Session();
  s.started = true;
  s.localMode = false;
  s.exitInfo.setStatusPage(10);
  portix::SetPort(0);
  portix::OpenPort();
  portix::InstallOutputChannel();

  const std::string text = bench::AnsiText(kTextSize);
  using portix::CallerCharset;
  struct {
    const char* name;
    bool ansi, avatar;
    CallerCharset charset;
  } const emulations[] = {{"ansi", true, false, CallerCharset::kCp437},
                          {"avatar", false, true, CallerCharset::kCp437},
                          {"plain", false, false, CallerCharset::kCp437},
                          {"ansi utf8", true, false, CallerCharset::kUtf8}};
  constexpr int kEmulations = sizeof emulations / sizeof emulations[0];
  double figures[kEmulations];
  for (int i = 0; i < kEmulations; ++i) {
    s.ansi = emulations[i].ansi;
    s.avatar = emulations[i].avatar;
    portix::SetCallerCharset(emulations[i].charset);
    figures[i] = NsPerByte(text);
  }
  portix::SetCallerCharset(CallerCharset::kCp437);
  portix::RestoreOutputChannel();
  portix::ClosePort();
  for (int i = 0; i < kEmulations; ++i) {
    std::printf("output path, %-9s caller: %6.2f ns per byte\n", emulations[i].name, figures[i]);
  }

  int line[2];
  socketpair(AF_UNIX, SOCK_STREAM, 0, line);
  std::atomic<bool> done{false};
  std::thread caller([&] {
    char buffer[65536];
    while (!done) {
      if (read(line[1], buffer, sizeof buffer) <= 0) break;
    }
  });
  setenv("PORTIX_PORT", ("fd:" + std::to_string(line[0])).c_str(), 1);
  portix::OpenPort();
  portix::InstallOutputChannel();
  s.ansi = true;
  s.avatar = false;
  const double withoutStopKeys = NsPerByte(text);
  s.stopKeys = "sS";
  const double withStopKeys = NsPerByte(text);
  s.stopKeys.clear();
  portix::RestoreOutputChannel();
  portix::ClosePort();
  done = true;
  shutdown(line[0], SHUT_RDWR);
  caller.join();
  std::printf("output path, ansi   caller on a socket: %6.2f ns per byte, with stop keys set %6.2f\n", withoutStopKeys,
              withStopKeys);
  return 0;
}
