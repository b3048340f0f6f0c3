#pragma once
// Every end of the program goes through Halt.
//
// Halt runs the installed exit procedure exactly once, then the platform's own
// finishing steps (the sysop's terminal is restored), and ends the process with
// the exit code. A Halt called while the exit procedure runs ends the process at
// once with its code (the procedure's remaining steps do not run), which is how
// the exit handler gives up when it cannot write the caller's record.
//
// A run-time error is a Halt with the error's code and a location. The location
// stands in for the segment:offset of a DOS program: the segment is a 16-bit
// checksum of the source file's base name, the offset the source line, so
// "Runtime error 100 at 3F2A:0047" names file and line of the failing call.
//
// SIGTERM, SIGINT, SIGHUP and SIGQUIT do not end the process at once: they are
// recorded, wake any wait (WakeFd), and the next CheckSignals halts with exit
// code 0 so the exit procedure still hands the session back. SIGPIPE is ignored.

#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>

namespace platform {

struct ErrorAddress {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

using ExitProcedure = void (*)();

void InstallExitProcedure(ExitProcedure procedure);

// A step run after the exit procedure on every end (restoring terminals).
// Steps run in reverse order of registration.
void AddFinalStep(std::function<void()> step);

[[noreturn]] void Halt(int exitCode);
[[noreturn]] void RunTimeError(int code, std::source_location where = std::source_location::current());

// During the exit procedure: the code the program ends with, and the error
// address when it ends by a run-time error.
int ExitCode();
std::optional<ErrorAddress> ErrorAddr();

ErrorAddress AddressOf(const std::source_location& where);

// Signal handling as described above. Install once at start.
void InstallSignalHandlers();
// Readable while a termination signal is pending; put it in every poll set.
int WakeFd();
// The pending termination signal (0 when none).
int PendingSignal();
// Halts with exit code 0 when a termination signal is pending.
void CheckSignals();

}  // namespace platform
