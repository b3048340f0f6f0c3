#include "platform/halt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/standard_error.h"
#include "platform/video_memory.h"

namespace platform {
namespace {

ExitProcedure exitProcedure = nullptr;
bool halting = false;
int exitCode = 0;
std::optional<ErrorAddress> errorAddress;

// The run-time errors of this run as standard error gets them: the one that
// ended the run, and one more when the exit procedure itself failed. A later
// Halt (the exit procedure giving up) changes the exit code, not the report.
struct RunTimeErrorReport {
  int code;
  ErrorAddress address;
};
std::vector<RunTimeErrorReport> errorReports;

std::vector<std::function<void()>>& FinalSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

// Written by the signal handler only.
volatile sig_atomic_t pendingSignal = 0;
int wakePipe[2] = {-1, -1};

void OnTerminationSignal(int signal) {
  const int savedErrno = errno;
  if (pendingSignal == 0) pendingSignal = signal;
  if (wakePipe[1] >= 0) {
    const char byte = 1;
    // Non-blocking: a full pipe is already readable, which is all that matters.
    [[maybe_unused]] ssize_t ignored = write(wakePipe[1], &byte, 1);
  }
  errno = savedErrno;
}

void ReportRunTimeErrors() {
  for (const RunTimeErrorReport& report : errorReports) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "Runtime error %d at %04X:%04X.\n", report.code,
                                     report.address.segment, report.address.offset);
    if (length > 0) WriteStandardError(std::string_view(text, static_cast<std::size_t>(length)));
  }
}

// Runs the steps not yet run (a Halt from inside a step comes back here and
// continues with the rest), then ends the process.
[[noreturn]] void FinishAndExit() {
  auto& steps = FinalSteps();
  while (!steps.empty()) {
    std::function<void()> step = std::move(steps.back());
    steps.pop_back();
    step();
  }
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  ReportRunTimeErrors();
  // A halt from inside a display leaves its scrolls held back: the screen
  // file keeps the last picture whole.
  SettleScreen();
  _exit(exitCode);
}

}  // namespace

void InstallExitProcedure(ExitProcedure procedure) { exitProcedure = procedure; }

void AddFinalStep(std::function<void()> step) { FinalSteps().push_back(std::move(step)); }

void Halt(int code) {
  exitCode = code;
  if (halting) FinishAndExit();
  halting = true;
  if (ExitProcedure procedure = std::exchange(exitProcedure, nullptr)) procedure();
  FinishAndExit();
}

void RunTimeError(int code, std::source_location where) {
  errorAddress = AddressOf(where);
  errorReports.push_back(RunTimeErrorReport{code, *errorAddress});
  Halt(code);
}

int ExitCode() { return exitCode; }
std::optional<ErrorAddress> ErrorAddr() { return errorAddress; }
void ClearErrorAddr() {
  errorAddress.reset();
  errorReports.clear();
}
bool Halting() { return halting; }


std::uint16_t FileNameChecksum(std::string_view baseName) {
  std::uint16_t crc = 0xFFFF;
  for (unsigned char byte : baseName) {
    crc ^= static_cast<std::uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
    }
  }
  return crc;
}

ErrorAddress AddressOf(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return ErrorAddress{FileNameChecksum(file), static_cast<std::uint16_t>(where.line())};
}

void InstallSignalHandlers() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking call returns EINTR
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

int WakeFd() { return halting ? -1 : wakePipe[0]; }

int PendingSignal() { return pendingSignal; }

void ResetHalt() {
  halting = false;
  exitCode = 0;
  errorAddress.reset();
  exitProcedure = nullptr;
  pendingSignal = 0;
  if (wakePipe[0] >= 0) {
    char drained[64];
    while (read(wakePipe[0], drained, sizeof drained) > 0) {
    }
  }
}

namespace {
void (*hangUpProcedure)() = nullptr;
}

void SetHangUpProcedure(void (*procedure)()) { hangUpProcedure = procedure; }

void CheckSignals() {
  if (pendingSignal == 0 || halting) return;
  if (pendingSignal == SIGHUP && hangUpProcedure != nullptr) hangUpProcedure();
  Halt(0);
}

}  // namespace platform
