// What sending a long display costs the real door, line by line: the showfile
// door shows a 2 MB ANSI file to a caller who reads as fast as he can, over a
// socket pair and over a pseudo-terminal, and for comparison over a line that
// throws everything away (standard output /dev/null): the CPU the door used
// per byte (user and system, start-up and exit included), the wall time until
// the caller had the whole file, the door's peak resident memory (its own:
// bench/measured_run.cpp starts it), and, when
// strace is installed, the system calls per MB and the sends among them. Beside
// it, cat of the same file over the same kind of line.
//
// Goals, as ratios of figures measured in the same run: CPU per byte over a
// socket and over a pseudo-terminal at most 5 times (aim: 3 times) that of
// cat over the same kind of line, cat's figure taken as at least 1 ns per
// byte (below that the ratio would measure the machine's copy speed, not the
// door); at most one send per 4 KB; peak resident memory at most 2.5 MB (aim:
// 1.7 MB).

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ansi_text.h"
#include "bench/process_figures.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 2 << 20;
constexpr int kRuns = 9;
constexpr double kMostTimesCat = 5;
constexpr double kAimTimesCat = 3;
// cat's CPU per byte is taken as at least this much.
constexpr double kCatFloorNsPerByte = 1.0;
constexpr long kMostPeakKb = 2560;
constexpr long kAimPeakKb = 1741;
// The file's last line, by which the caller knows he has it all.
const std::string kEndMark = "\r\nEnd of the benchmark screen.";

enum class Line { kDiscard, kSocket, kPty };

const char* Name(Line line) {
  switch (line) {
    case Line::kDiscard:
      return "discarding line";
    case Line::kSocket:
      return "socket pair";
    case Line::kPty:
      return "pseudo-terminal";
  }
  return "";
}

std::optional<std::string> Strace() {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const std::string path = std::string(dir) + "/strace";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return std::nullopt;
}

struct Run {
  bool ok = false;
  std::int64_t cpuNs = 0;
  double wallMs = 0;  // start to the caller having everything
  long maxRssKb = 0;
};

// System calls counted by strace -c: all of them, and the sends among them
// (every call that writes; the door's few writes of its files are counted too).
struct Calls {
  bool ok = false;
  long total = 0;
  long sends = 0;
};

Calls ReadStraceSummary(const std::string& path) {
  Calls calls;
  std::ifstream in(path);
  std::string row;
  while (std::getline(in, row)) {
    std::istringstream words(row);
    std::vector<std::string> word;
    for (std::string w; words >> w;) word.push_back(w);
    if (word.size() < 5 || !std::isdigit(static_cast<unsigned char>(word[0][0]))) continue;
    const long count = std::atol(word[3].c_str());
    const std::string& name = word.back();
    if (name == "total") {
      calls.total = count;
      calls.ok = true;
    }
    for (const char* send : {"write", "writev", "sendto", "sendmsg", "sendfile", "splice", "copy_file_range"}) {
      if (name == send) calls.sends += count;
    }
  }
  return calls;
}

// The sample BBS with a remote ANSI caller, showfile linked into its door
// directory, and the file.
struct Bench {
  e2e::TempDir dir;
  sample_bbs::SampleBbs bbs;
  std::string file;
  std::string showfile;
  bool ok = false;

  Bench() {
    sample_bbs::SampleBbsOptions options;
    options.directory = dir.path();
    options.baudRate = 38400;
    if (!sample_bbs::WriteSampleBbs(options, bbs).ok()) return;
    showfile = (bbs.doorDir / "showfile").string();
    fs::create_symlink(SHOWFILE_BINARY, showfile);
    std::string text = bench::AnsiText(kFileSize - kEndMark.size()) + kEndMark;
    file = dir / "bench.ans";
    e2e::WriteFile(file, text);
    ok = true;
  }
};

// Reads fd until the end mark has come (untilEnd: until the line closes);
// false when nothing came for 20 s.
bool Receive(int fd, std::size_t& received, bool untilEnd) {
  std::vector<char> buffer(1 << 20);
  std::string tail;
  for (;;) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, 20000) <= 0) return false;
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n <= 0) return untilEnd;
    received += static_cast<std::size_t>(n);
    if (untilEnd) continue;
    tail.append(buffer.data(), static_cast<std::size_t>(n));
    if (tail.find(kEndMark) != std::string::npos) return true;
    if (tail.size() > kEndMark.size()) tail.erase(0, tail.size() - kEndMark.size());
  }
}

// One run of the door (cat false) or of cat over a line; with straceOut, under
// strace -c writing there.
Run RunOnce(const Bench& bench, Line line, bool cat, const std::string& straceOut = "") {
  e2e::DoorCommand command;
  command.program = cat ? "/bin/cat" : bench.showfile;
  command.args = {bench.file};
  command.directory = bench.bbs.nodeDir.string();
  command.env["RA"] = bench.bbs.systemDir.string();
  command.env["PORTIX_LOCAL"] = "none";
  if (!straceOut.empty()) {
    command.args.insert(command.args.begin(), {"-f", "-c", "-o", straceOut, "--", command.program});
    command.program = *Strace();
  }

  int callerFd = -1;
  int doorFd = -1;
  int keysFd = -1;  // the discarding line's input, for the key at the end
  int nullFd = -1;
  if (line == Line::kSocket) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return {};
    doorFd = fds[0];
    callerFd = fds[1];
    command.env["PORTIX_PORT"] = "fd:0";
    command.stdinFd = doorFd;
    if (cat) command.stdoutFd = doorFd;
  } else if (line == Line::kPty) {
    if (openpty(&callerFd, &doorFd, nullptr, nullptr, nullptr) != 0) return {};
    fcntl(callerFd, F_SETFD, FD_CLOEXEC);
    fcntl(doorFd, F_SETFD, FD_CLOEXEC);
    termios raw{};
    tcgetattr(doorFd, &raw);
    cfmakeraw(&raw);  // as the door sets it, so that cat's bytes pass unchanged too
    tcsetattr(doorFd, TCSANOW, &raw);
    command.env["PORTIX_PORT"] = "stdio";
    command.stdinFd = doorFd;
    command.stdoutFd = doorFd;
  } else {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    doorFd = fds[0];
    keysFd = fds[1];
    nullFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    command.env["PORTIX_PORT"] = "stdio";
    command.stdinFd = doorFd;
    command.stdoutFd = nullFd;
  }

  // Without strace, the program is started by measured_run, which reports
  // its CPU and memory alone (descriptor 3 of measured_run).
  int report[2] = {-1, -1};
  if (straceOut.empty()) {
    if (pipe2(report, O_CLOEXEC) != 0) return {};
    command.args.insert(command.args.begin(), {"3", command.program});
    command.program = MEASURED_RUN_BINARY;
    command.inheritedFds[3] = report[1];
  }

  Run run;
  const std::int64_t start = bench::NowNs();
  e2e::DoorProcess process(command);
  close(doorFd);
  if (nullFd >= 0) close(nullFd);
  if (report[1] >= 0) close(report[1]);
  e2e::DoorResult result;
  if (line == Line::kDiscard) {
    // The keys the door reads while it shows the file are no stop keys; the
    // first it reads afterwards ends it.
    result = process.Wait(e2e::KeepPressing(keysFd, "x"), std::chrono::seconds(60));
    run.ok = result.exitCode == 0;
    run.wallMs = static_cast<double>(bench::NowNs() - start) / 1e6;
  } else {
    std::size_t received = 0;
    run.ok = Receive(callerFd, received, cat);
    run.wallMs = static_cast<double>(bench::NowNs() - start) / 1e6;
    // The door drops the keys typed while it finishes the display: press
    // until it has read one and ended.
    for (bool open = !cat; open;) {
      [[maybe_unused]] const ssize_t sent = write(callerFd, "x", 1);
      pollfd readable{callerFd, POLLIN, 0};
      char buffer[4096];
      if (poll(&readable, 1, 20) > 0) open = read(callerFd, buffer, sizeof buffer) > 0;
    }
    result = process.Wait(std::chrono::seconds(60));
    run.ok = run.ok && result.exitCode == 0 && received >= kFileSize;
  }
  if (keysFd >= 0) close(keysFd);
  close(callerFd);
  run.cpuNs = result.cpuNs;
  run.maxRssKb = result.maxRssKb;
  if (report[0] >= 0) {
    char figures[80] = {};
    const ssize_t got = read(report[0], figures, sizeof figures - 1);
    close(report[0]);
    int exitCode = -1;
    long long cpuNs = 0;
    long peakKb = 0;
    run.ok = run.ok && got > 0 && std::sscanf(figures, "%d %lld %ld", &exitCode, &cpuNs, &peakKb) == 3 && exitCode == 0;
    run.cpuNs = cpuNs;
    run.maxRssKb = peakKb;
  }
  return run;
}

// One program over one kind of line.
struct Setup {
  Line line;
  bool cat;
};

// Each setup kRuns times, taking turns so that a change in the machine's pace
// meets all of them alike, after one run to warm the caches up; the median
// run of each by CPU, with the highest peak memory. Empty when a run failed.
std::optional<std::vector<Run>> Medians(const Bench& bench, const std::vector<Setup>& setups) {
  if (!RunOnce(bench, Line::kDiscard, false).ok) return std::nullopt;
  std::vector<std::vector<Run>> runs(setups.size());
  for (int round = 0; round < kRuns; ++round) {
    for (std::size_t i = 0; i < setups.size(); ++i) {
      Run run = RunOnce(bench, setups[i].line, setups[i].cat);
      if (!run.ok) return std::nullopt;
      runs[i].push_back(run);
    }
  }
  std::vector<Run> medians;
  for (std::vector<Run>& of : runs) {
    std::sort(of.begin(), of.end(), [](const Run& a, const Run& b) { return a.cpuNs < b.cpuNs; });
    Run median = of[of.size() / 2];
    for (const Run& run : of) median.maxRssKb = std::max(median.maxRssKb, run.maxRssKb);
    medians.push_back(median);
  }
  return medians;
}

Calls Count(const Bench& bench, Line line, bool cat) {
  if (!Strace()) return {};
  const std::string out = bench.dir / "strace.txt";
  if (!RunOnce(bench, line, cat, out).ok) return {};
  return ReadStraceSummary(out);
}

double NsPerByte(const Run& run) { return static_cast<double>(run.cpuNs) / static_cast<double>(kFileSize); }

std::string CallsText(const Calls& calls) {
  if (!calls.ok) return Strace() ? "not counted (strace failed)" : "not counted (no strace)";
  const double mb = static_cast<double>(kFileSize) / (1 << 20);
  char text[160];
  std::snprintf(text, sizeof text, "%.0f system calls per MB, %.0f sends per MB (one per %.1f KB)",
                static_cast<double>(calls.total) / mb, static_cast<double>(calls.sends) / mb,
                calls.sends > 0 ? static_cast<double>(kFileSize) / 1024.0 / static_cast<double>(calls.sends) : 0.0);
  return text;
}

}  // namespace

int main() {
  Bench bench;
  if (!bench.ok) {
    std::printf("line bench: the sample BBS could not be written\n");
    return 1;
  }
  std::printf("a 2 MB ANSI file shown by showfile to a caller reading as fast as he can (median of %d runs):\n",
              kRuns);
  const std::vector<Setup> setups = {{Line::kDiscard, false}, {Line::kSocket, false}, {Line::kSocket, true},
                                     {Line::kPty, false},     {Line::kPty, true}};
  const std::optional<std::vector<Run>> medians = Medians(bench, setups);
  if (!medians) {
    std::printf("  a run did not end well\n");
    return 1;
  }
  const Run& discard = (*medians)[0];
  const Calls discardCalls = Count(bench, Line::kDiscard, false);
  std::printf("  %-16s door %6.2f ns CPU per byte; %s; peak memory %ld KB\n", Name(Line::kDiscard),
              NsPerByte(discard), CallsText(discardCalls).c_str(), discard.maxRssKb);
  bool met = discard.maxRssKb <= kMostPeakKb;
  long peakKb = discard.maxRssKb;
  for (std::size_t i = 1; i < setups.size(); i += 2) {
    const Line line = setups[i].line;
    const Run& door = (*medians)[i];
    const Run& cat = (*medians)[i + 1];
    const Calls doorCalls = Count(bench, line, false);
    const Calls catCalls = Count(bench, line, true);
    const double ratio = NsPerByte(door) / std::max(NsPerByte(cat), kCatFloorNsPerByte);
    met = met && ratio <= kMostTimesCat && door.maxRssKb <= kMostPeakKb;
    peakKb = std::max(peakKb, door.maxRssKb);
    // Besides the file's blocks the door writes a few times: its files
    // (EXITINFO.BBS, the log) and what it sends while it starts and ends.
    constexpr long kOwnWrites = 8;
    if (doorCalls.ok) met = met && doorCalls.sends <= static_cast<long>(kFileSize / 4096) + kOwnWrites;
    std::printf("  %-16s door %6.2f ns CPU per byte = %.2f x cat (goal: at most %.0f, aim %.0f), wall %.1f ms,"
                " peak memory %ld KB\n",
                Name(line), NsPerByte(door), ratio, kMostTimesCat, kAimTimesCat, door.wallMs, door.maxRssKb);
    std::printf("  %-16s      %s (goal: at most one send per 4 KB)\n", "", CallsText(doorCalls).c_str());
    std::printf("  %-16s cat  %6.2f ns CPU per byte, wall %.1f ms, peak memory %ld KB; %s; the door costs %.2f x"
                " the discarding line\n",
                "", NsPerByte(cat), cat.wallMs, cat.maxRssKb, CallsText(catCalls).c_str(),
                NsPerByte(door) / NsPerByte(discard));
  }
  std::printf("  peak memory of the door %ld KB (goal: at most %ld KB, aim %ld KB)\n", peakKb, kMostPeakKb, kAimPeakKb);
  std::printf("  goals %s\n", met ? "met" : "NOT met");
  return 0;
}
