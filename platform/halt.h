#pragma once
// Every end of the program goes through Halt.
//
// Halt runs the installed exit procedure exactly once, then the platform's own
// finishing steps (the sysop's terminal is restored), flushes std::cout and stdio
// and ends the process with the exit code (_exit: no static destructors, no
// atexit handlers, so nothing runs after the steps). A Halt called while the exit
// procedure runs ends the process at once with its code (the procedure's
// remaining steps do not run, the finishing steps still do), which is how the exit
// handler gives up when it cannot write the caller's record. A Halt inside a
// finishing step goes on with the steps not yet run.
//
// A run-time error is a Halt with the error's code and a location. The location
// stands in for the segment:offset of a DOS program: the segment is the CRC-16
// (CCITT, initial value FFFFh) of the source file's base name, the offset the
// source line, so "Runtime error 100 at 3F2A:0047" names file and line of the
// failing call. After the finishing steps that text (with a final ".") also goes
// to standard error, as the DOS run time printed it, unless the exit procedure
// cleared the address with ClearErrorAddr or standard error is the caller's
// line (platform/standard_error.h). It names the error that ended the
// run even when the exit procedure then gives up with a Halt of its own (whose
// code becomes the exit code); a run-time error of the exit procedure itself is
// reported on a second line and its code is the exit code.
//
// SIGTERM, SIGINT, SIGHUP and SIGQUIT do not end the process at once: they are
// recorded, wake any wait (WakeFd), and the next CheckSignals halts with exit
// code 0 so the exit procedure still hands the session back. The handlers are
// installed without SA_RESTART, so a blocking call returns EINTR. SIGPIPE is
// ignored: a closed peer shows up as EPIPE from write.

#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <string_view>

namespace platform {

struct ErrorAddress {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

using ExitProcedure = void (*)();

void InstallExitProcedure(ExitProcedure procedure);

// A step run after the exit procedure on every end (restoring terminals).
// Steps run in reverse order of registration, each at most once.
void AddFinalStep(std::function<void()> step);

[[noreturn]] void Halt(int exitCode);
[[noreturn]] void RunTimeError(int code, std::source_location where = std::source_location::current());

// During the exit procedure: the code the program ends with, and the error
// address when it ends by a run-time error.
int ExitCode();
std::optional<ErrorAddress> ErrorAddr();
// The exit procedure has reported the error itself; nothing goes to stderr.
void ClearErrorAddr();

// True from the start of a Halt to the end of the process. Termination signals
// are no longer acted on then (see WakeFd).
bool Halting();

// For code that runs the program's parts in process and must outlive their
// halts (fuzz targets): their exit procedure leaves Halt by throwing, and this
// forgets that halt: not halting, exit code 0, no error address, no exit
// procedure, no termination signal pending. The final steps are left as they
// are.
void ResetHalt();

ErrorAddress AddressOf(const std::source_location& where);
// The segment part: CRC-16/CCITT (polynomial 1021h, initial FFFFh) of a base name.
std::uint16_t FileNameChecksum(std::string_view baseName);

// Signal handling as described above. Install once at start.
void InstallSignalHandlers();
// Readable while a termination signal is pending; put it in every poll set.
// -1 before InstallSignalHandlers and while halting, so that the waits of the
// exit procedure are not woken over and over by the signal that ended the run.
int WakeFd();
// The pending termination signal (0 when none).
int PendingSignal();
// Halts with exit code 0 when a termination signal is pending; does nothing
// while halting. A SIGHUP goes to the hang-up procedure first, when one is
// installed (it ends the program its own way).
void CheckSignals();
void SetHangUpProcedure(void (*procedure)());

}  // namespace platform
