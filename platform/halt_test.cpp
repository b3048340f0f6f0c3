#include "platform/halt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/wait.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The child's marker file: each exit procedure and final step appends a word.
std::string markerPath;

void Mark(const std::string& word) {
  std::ofstream(markerPath, std::ios::app) << word << "\n";
}

std::string ReadMarker() {
  std::ifstream in(markerPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ChildEnd {
  bool exited = false;
  int code = -1;
};

// Runs body in a child process that must end through Halt; before, ready is
// written to so the parent can act (send a signal) at the right moment.
ChildEnd RunChild(const std::function<void(int readyFd)>& body,
                  const std::function<void(pid_t child)>& whenReady = {}) {
  int ready[2];
  if (pipe(ready) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    body(ready[1]);
    _exit(99);  // body did not halt
  }
  close(ready[1]);
  char byte;
  if (read(ready[0], &byte, 1) == 1 && whenReady) whenReady(child);
  close(ready[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

void SignalReady(int readyFd) {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(readyFd, &byte, 1);
}

class HaltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("halt_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    markerPath = (dir / "marker").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(HaltTest, ExitProcedureRunsOnceThenFinalStepsInReverse) {
  ChildEnd end = RunChild([](int readyFd) {
    InstallExitProcedure([] {
      Mark("procedure " + std::to_string(ExitCode()) + (ErrorAddr() ? " error" : " plain"));
    });
    AddFinalStep([] { Mark("first step"); });
    AddFinalStep([] {
      Mark("second step");
      Halt(5);  // a Halt inside a step goes on with the remaining steps
    });
    SignalReady(readyFd);
    Halt(3);
  });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 5);
  EXPECT_EQ(ReadMarker(), "procedure 3 plain\nsecond step\nfirst step\n");
}

TEST_F(HaltTest, HaltInsideExitProcedureEndsAtOnceAfterFinalSteps) {
  ChildEnd end = RunChild([](int readyFd) {
    InstallExitProcedure([] {
      Mark("procedure");
      Halt(7);
      Mark("not reached");
    });
    AddFinalStep([] { Mark("terminal restored"); });
    SignalReady(readyFd);
    Halt(0);
  });
  EXPECT_EQ(end.code, 7);
  EXPECT_EQ(ReadMarker(), "procedure\nterminal restored\n");
}

[[noreturn]] void FailWithWriteError() { RunTimeError(101); }
constexpr int kFailLine = __LINE__ - 1;

TEST_F(HaltTest, RunTimeErrorGivesCodeAndAddressToExitProcedure) {
  ChildEnd end = RunChild([](int readyFd) {
    InstallExitProcedure([] {
      const auto address = ErrorAddr();
      if (!address) return Mark("no address");
      const ErrorAddress expected = AddressOf(std::source_location::current());
      Mark(std::to_string(ExitCode()) + " " + std::to_string(address->segment == expected.segment) + " " +
           std::to_string(address->offset));
      ClearErrorAddr();
    });
    SignalReady(readyFd);
    FailWithWriteError();
  });
  EXPECT_EQ(end.code, 101);
  EXPECT_EQ(ReadMarker(), "101 1 " + std::to_string(kFailLine) + "\n");
}

[[noreturn]] void FailWithReadError() { RunTimeError(100); }

TEST(HaltAddress, HaltInsideTheExitProcedureStillReportsTheRunTimeError) {
  // The exit procedure has logged the error, then gives up (the caller's
  // record cannot be written back) with exit code 0.
  EXPECT_EXIT(
      {
        InstallExitProcedure([] { Halt(0); });
        FailWithWriteError();
      },
      ::testing::ExitedWithCode(0), ::testing::ContainsRegex("^Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n$"));
  // A run-time error of the exit procedure itself ends the run with its code;
  // both errors are reported, the first one first.
  EXPECT_EXIT(
      {
        InstallExitProcedure(FailWithReadError);
        FailWithWriteError();
      },
      ::testing::ExitedWithCode(100),
      ::testing::ContainsRegex("^Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n"
                               "Runtime error 100 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n$"));
}

struct LeftHalt {
  int code;
};

TEST_F(HaltTest, ResetHaltForgetsAHaltLeftByThrowingAndAPendingSignal) {
  ChildEnd end = RunChild([](int readyFd) {
    InstallSignalHandlers();
    InstallExitProcedure([] { throw LeftHalt{ExitCode()}; });
    raise(SIGTERM);
    try {
      FailWithWriteError();
    } catch (const LeftHalt& left) {
      Mark("left " + std::to_string(left.code));
    }
    ResetHalt();
    Mark(std::string(Halting() ? "halting" : "running") + " " + std::to_string(ExitCode()) +
         (ErrorAddr() ? " error" : " plain") + " signal " + std::to_string(PendingSignal()));
    DelayMs(1);  // nothing pending that would halt
    InstallExitProcedure([] { Mark("procedure " + std::to_string(ExitCode())); });
    SignalReady(readyFd);
    Halt(4);
  });
  EXPECT_EQ(end.code, 4);
  EXPECT_EQ(ReadMarker(), "left 101\nrunning 0 plain signal 0\nprocedure 4\n");
}

TEST(HaltAddress, SegmentIsChecksumOfBaseNameOffsetIsLine) {
  EXPECT_EQ(FileNameChecksum("123456789"), 0x29B1);  // the CRC's check value
  EXPECT_NE(FileNameChecksum("dos_file.cpp"), FileNameChecksum("dos_path.cpp"));
  const ErrorAddress address = AddressOf(std::source_location::current());
  EXPECT_EQ(address.offset, __LINE__ - 1);
  EXPECT_EQ(address.segment, FileNameChecksum("halt_test.cpp"));
}

TEST(HaltAddress, RunTimeErrorTextOnStandardError) {
  EXPECT_EXIT(RunTimeError(100), ::testing::ExitedWithCode(100), "Runtime error 100 at [0-9A-F]{4}:[0-9A-F]{4}\\.");
}

class HaltSignalTest : public HaltTest, public ::testing::WithParamInterface<int> {};

TEST_P(HaltSignalTest, TerminationSignalDuringWaitEndsThroughExitProcedure) {
  const int signal = GetParam();
  ChildEnd end = RunChild(
      [](int readyFd) {
        InstallSignalHandlers();
        InstallExitProcedure([] { Mark("procedure " + std::to_string(ExitCode()) + " " + std::to_string(PendingSignal())); });
        AddFinalStep([] { Mark("step"); });
        int idle[2];
        if (pipe(idle) != 0) _exit(98);
        SignalReady(readyFd);
        const std::array<int, 1> fds = {idle[0]};
        WaitReadable(fds, -1);  // nothing ever arrives: only the signal ends this
        _exit(97);
      },
      [signal](pid_t child) { kill(child, signal); });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(ReadMarker(), "procedure 0 " + std::to_string(signal) + "\nstep\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, HaltSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT));

TEST_F(HaltTest, SignalDuringExitProcedureDoesNotCutItShort) {
  ChildEnd end = RunChild([](int readyFd) {
    InstallSignalHandlers();
    InstallExitProcedure([] {
      raise(SIGTERM);  // a second signal while the session is handed back
      CheckSignals();
      DelayMs(1);
      Mark("procedure finished");
    });
    SignalReady(readyFd);
    raise(SIGTERM);
    CheckSignals();
    _exit(97);
  });
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(ReadMarker(), "procedure finished\n");
}

TEST_F(HaltTest, BrokenPipeIsAnErrorNotADeath) {
  ChildEnd end = RunChild([](int readyFd) {
    InstallSignalHandlers();
    int line[2];
    if (pipe(line) != 0) _exit(98);
    close(line[0]);
    SignalReady(readyFd);
    const char byte = 'x';
    const bool epipe = write(line[1], &byte, 1) < 0 && errno == EPIPE;
    Halt(epipe ? 4 : 5);
  });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 4);
}

}  // namespace
}  // namespace platform
