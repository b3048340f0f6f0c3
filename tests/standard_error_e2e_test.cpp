// Texts meant for standard error (why the door ended, a run-time error) when
// the BBS hands the caller's connection over as descriptors 0, 1 and 2: the
// caller must never get them, while a standard error of its own (a file, a
// pipe the BBS logs) still does. The real zonepick binary on a remote call.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The line standard error goes to.
enum class ErrorLine { kCallersSocket, kCallersTerminal, kOwn };

const char* Name(ErrorLine line) {
  switch (line) {
    case ErrorLine::kCallersSocket:
      return "standard error the caller's socket";
    case ErrorLine::kCallersTerminal:
      return "standard error the caller's terminal";
    case ErrorLine::kOwn:
      return "standard error of its own";
  }
  return "";
}

class StandardErrorE2eTest : public ::testing::Test {
 protected:
  // A fresh BBS with a remote caller on node 1.
  void WriteBbs() {
    fs::remove_all(bbs.path());
    fs::create_directories(bbs.path());
    sample_bbs::SampleBbsOptions options;
    options.directory = bbs.path();
    options.baudRate = 38400;
    options.multiLine = true;
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, written).ok());
    fs::create_symlink(ZonepickBinary(), written.doorDir / "zonepick");
  }

  // Runs the door to its end with the caller on standard input and output
  // (the default line) and standard error where line says: what the caller
  // received, and the door's end with what its own standard error got.
  struct Run {
    std::string received;
    DoorResult result;
  };
  Run RunDoor(ErrorLine line) {
    DoorCommand command;
    command.program = (written.doorDir / "zonepick").string();
    command.directory = written.nodeDir.string();
    command.env["RA"] = written.systemDir.string();
    command.env["PORTIX_LOCAL"] = "none";
    command.env["PORTIX_VIDEO"] = bbs / "screen.bin";
    std::optional<SocketCaller> socket;
    std::optional<PtyCaller> terminal;
    int callerFd = -1;
    if (line == ErrorLine::kCallersTerminal) {
      terminal.emplace();
      terminal->Attach(command);
      command.stderrFd = command.stdinFd;
      callerFd = terminal->fd();
    } else {
      socket.emplace();
      socket->Attach(command);
      command.stdoutFd = command.stdinFd;
      if (line == ErrorLine::kCallersSocket) command.stderrFd = command.stdinFd;
      callerFd = socket->fd();
    }
    DoorProcess door(command);
    if (socket) socket->CloseDoorEnd();
    if (terminal) terminal->CloseDoorEnd();
    // The door ends by itself in every case: the line closes with its end.
    Run run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFor(callerFd, 20, run.received) && std::chrono::steady_clock::now() < deadline) {
    }
    run.result = door.Wait();
    return run;
  }

  TempDir bbs;
  sample_bbs::SampleBbs written;
};

TEST_F(StandardErrorE2eTest, TheCallerNeverGetsWhatIsMeantForStandardError) {
  struct Case {
    std::string name;
    std::function<void(const sample_bbs::SampleBbs&)> arrange;
    std::string errorText;  // what standard error gets, UTF-8
    bool sessionKnown;      // the caller's record was read before the end
    int exitCode;
  };
  const Case cases[] = {
      {"no BBS found", [](const sample_bbs::SampleBbs& b) { fs::remove(b.systemDir / "CONFIG.RA"); },
       "\u25A0 No BBS system detected, halting !\n", false, 0},
      {"a run-time error at start-up",
       [](const sample_bbs::SampleBbs& b) {
         fs::remove(b.nodeDir / "DORINFO1.DEF");
         fs::create_symlink("/proc/self/mem", b.nodeDir / "DORINFO1.DEF");
       },
       "Runtime error 100 at ", true, 100},
      {"the picker gives up", [](const sample_bbs::SampleBbs& b) { fs::remove(b.systemDir / "FGROUPS.RA"); },
       "\u25A0 Could not read groups file, returning to The Harbour Light BBS\n", true, 0},
  };
  for (const Case& c : cases) {
    for (ErrorLine line : {ErrorLine::kCallersSocket, ErrorLine::kCallersTerminal, ErrorLine::kOwn}) {
      // Before the caller's record is read, a terminal as standard error may
      // as well be the sysop's own, trying the door by hand: it gets the text.
      if (line == ErrorLine::kCallersTerminal && !c.sessionKnown) continue;
      SCOPED_TRACE(c.name + ", " + Name(line));
      WriteBbs();
      c.arrange(written);

      const Run run = RunDoor(line);
      EXPECT_EQ(run.result.exitCode, c.exitCode) << run.result.err;
      if (line == ErrorLine::kOwn) {
        EXPECT_NE(run.result.err.find(c.errorText), std::string::npos) << run.result.err;
      }
      EXPECT_EQ(run.received.find(c.errorText), std::string::npos) << run.received;
      EXPECT_EQ(run.received.find("\u25A0"), std::string::npos) << "UTF-8 reached the caller: " << run.received;
      EXPECT_EQ(run.received.find("Runtime error"), std::string::npos) << run.received;
    }
  }
}

}  // namespace
}  // namespace e2e
