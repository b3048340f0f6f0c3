// What the picker costs a caller, on a BBS with 999 file areas and 1399
// message areas, its caller on a socket:
//   - the wall time from starting the real zonepick to the caller having the
//     whole first list (page indicator and bar), for the group list, the file
//     areas (AREA: 999 records read) and the message areas (MAIL AREA: 1399
//     records, the first 1000 kept); goal: below 3 ms; with the CPU time the
//     door used until then (exec and loading included), which the load of the
//     machine does not change; beside it, the time as a multiple of exec to
//     the end of /bin/true measured in the same run (aim: 1.5 times, as far as
//     reading the records as the BBS's other programs do allows);
//   - the bytes the caller gets for one bar move; goal: the two rows and the
//     shortest colour and cursor codes, nothing more.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_figures.h"
#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/area_files.h"
#include "tools/sample_bbs/group_file.h"
#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace {

constexpr int kRuns = 30;
constexpr double kAimTimesTrue = 1.5;

// The BBS: the sample system with full area files, every area in group 1.
struct BigBbs {
  e2e::TempDir dir;
  sample_bbs::SampleBbs written;
  bool ok = false;

  BigBbs() {
    sample_bbs::SampleBbsOptions options;
    options.directory = dir.path();
    options.baudRate = 38400;
    if (!sample_bbs::WriteSampleBbs(options, written).ok()) return;
    std::vector<sample_bbs::FileAreaSpec> files;
    for (int i = 1; i <= 999; ++i) files.push_back({.name = "File area number " + std::to_string(i), .group = 1});
    std::vector<sample_bbs::MessageAreaSpec> messages;
    for (int i = 1; i <= 1399; ++i) {
      messages.push_back({.name = "Message area number " + std::to_string(i), .group = 1});
    }
    ok = sample_bbs::WriteFileAreas(written.systemDir / "FILES.RA", files).ok() &&
         sample_bbs::WriteMessageAreas(written.systemDir / "MESSAGES.RA", messages).ok();
    std::filesystem::create_symlink(ZONEPICK_BINARY, written.doorDir / "zonepick");
  }

  e2e::DoorCommand Command(const std::vector<std::string>& words) const {
    e2e::DoorCommand command;
    command.program = (written.doorDir / "zonepick").string();
    command.args = words;
    command.directory = written.nodeDir.string();
    command.env["RA"] = written.systemDir.string();
    command.env["PORTIX_LOCAL"] = "none";
    command.env["PORTIX_PORT"] = "fd:0";
    return command;
  }
};

// Reads until the first list is complete: the page indicator ("[Page 1 of 1]
// <H>elp" in colours), then the bar with the cursor put back on its last
// column (ESC [1D). False when the line closed first or nothing came for 5 s.
bool ReadFirstList(int fd, std::string& received) {
  const std::int64_t deadline = bench::NowNs() + 5'000'000'000;
  for (;;) {
    const std::size_t indicator = received.find("] <");
    if (indicator != std::string::npos && received.find("\x1B[1D", indicator) != std::string::npos) return true;
    if (bench::NowNs() > deadline || !e2e::ReadFor(fd, 100, received)) return false;
  }
}

void Leave(e2e::SocketCaller& caller, e2e::DoorProcess& door) {
  e2e::Send(caller.fd(), "\x1B");
  std::string rest;
  while (e2e::ReadFor(caller.fd(), 50, rest)) {
  }
  door.Wait();
}

// What starting any program and seeing it end costs on this machine: the
// median in ms.
double TimeOfAnEmptyProgram() {
  std::vector<double> ms;
  for (int run = 0; run < kRuns; ++run) {
    e2e::DoorCommand command;
    command.program = "/bin/true";
    const std::int64_t start = bench::NowNs();
    e2e::DoorProcess process(command);
    process.Wait();
    ms.push_back(static_cast<double>(bench::NowNs() - start) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("for comparison, exec to the end of /bin/true:     median %.2f ms\n", ms[ms.size() / 2]);
  return ms[ms.size() / 2];
}

void TimeToFirstList(const BigBbs& bbs, const char* what, const std::vector<std::string>& words, double trueMs) {
  std::vector<double> ms;
  std::vector<double> cpu;
  for (int run = 0; run < kRuns; ++run) {
    e2e::SocketCaller caller;
    e2e::DoorCommand command = bbs.Command(words);
    caller.Attach(command);
    const std::int64_t start = bench::NowNs();
    e2e::DoorProcess door(command);
    caller.CloseDoorEnd();
    std::string received;
    if (!ReadFirstList(caller.fd(), received)) {
      std::printf("first list (%s): not drawn\n", what);
      return;
    }
    ms.push_back(static_cast<double>(bench::NowNs() - start) / 1e6);
    cpu.push_back(static_cast<double>(bench::ReadSchedStat(door.pid()).cpuNs) / 1e6);
    Leave(caller, door);
  }
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  const double median = ms[ms.size() / 2];
  std::printf("exec to first list, %-32s median %.2f ms = %.2f x /bin/true (aim: %.1f), fastest %.2f, slowest %.2f"
              " of %d (goal: below 3 ms); CPU %.2f ms\n",
              what, median, median / trueMs, kAimTimesTrue, ms.front(), ms.back(), kRuns, cpu[cpu.size() / 2]);
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    if (ch == '\x1B') {
      out += "ESC";
    } else if (ch == '\b') {
      out += "BS";
    } else if (static_cast<unsigned char>(ch) < 32) {
      out += "^" + std::string(1, static_cast<char>(ch + 64));
    } else {
      out += ch;
    }
  }
  return out;
}

void BytesOfABarMove(const BigBbs& bbs) {
  e2e::SocketCaller caller;
  e2e::DoorCommand command = bbs.Command({"AREA"});
  caller.Attach(command);
  e2e::DoorProcess door(command);
  caller.CloseDoorEnd();
  std::string received;
  if (!ReadFirstList(caller.fd(), received)) {
    std::printf("bar move: the list was not drawn\n");
    return;
  }
  e2e::Send(caller.fd(), "\x1B[B");
  // The move ends with the cursor put back one column, on the bar's last.
  const std::string lastCode = "\x1B[1D";
  std::string move;
  while (!move.ends_with(lastCode) && e2e::ReadFor(caller.fd(), 500, move)) {
    if (move.empty()) break;
  }
  e2e::ReadFor(caller.fd(), 100, move);  // anything after it would count too
  Leave(caller, door);

  const sample_bbs::PickerConfigSpec list;  // the sample door's list
  const std::size_t rows = 2u * list.columnWidth;
  std::string codes;
  for (std::string::size_type at = 0; at < move.size();) {
    if (move[at] == '\x1B') {
      const std::size_t end = move.find_first_of("ABCDHm", at);
      codes += move.substr(at, end - at + 1) + " ";
      at = end + 1;
    } else {
      ++at;
    }
  }
  std::printf("one bar move: %zu bytes = two rows of %u + %zu of codes: %s(goal: the rows and the shortest codes)\n",
              move.size(), list.columnWidth, move.size() - rows, Printable(codes).c_str());
}

}  // namespace

int main() {
  BigBbs bbs;
  if (!bbs.ok) {
    std::printf("picker bench: the BBS could not be written\n");
    return 1;
  }
  const double trueMs = TimeOfAnEmptyProgram();
  TimeToFirstList(bbs, "group list:", {}, trueMs);
  TimeToFirstList(bbs, "999 file areas (AREA):", {"AREA"}, trueMs);
  TimeToFirstList(bbs, "1399 message areas (MAIL AREA):", {"MAIL", "AREA"}, trueMs);
  BytesOfABarMove(bbs);
  return 0;
}
