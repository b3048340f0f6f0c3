// A fault at every stage of a call: the caller hangs up, or the door is sent
// SIGTERM (the BBS or the system ending it), at start-up, in the group list,
// on the help page, in the area list (the real zonepick) and while a display
// file is being sent (the real showfile), on node 2 of a multi-line BBS with
// the caller on a pseudo-terminal. Every time the door ends with exit code 0,
// EXITINFO.BBS is written back whole, and the node's activity file is gone.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "door/session/exit_info.h"
#include "tests/door_call.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace x = portix::exit_info;
using namespace std::chrono_literals;

enum class Stage { kStartUp, kGroupList, kHelpPage, kAreaList, kDisplay };
enum class Fault { kHangUp, kTerminate };

const char* Name(Stage stage) {
  switch (stage) {
    case Stage::kStartUp:
      return "start-up";
    case Stage::kGroupList:
      return "group list";
    case Stage::kHelpPage:
      return "help page";
    case Stage::kAreaList:
      return "area list";
    case Stage::kDisplay:
      return "display being sent";
  }
  return "";
}

// The write-back time as the BBS never writes it: the door's write-back puts
// the time of day there.
const std::string kNotWrittenBack = "--:--";

class FaultE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_bbs::SampleBbsOptions options;
    options.directory = dir.path();
    options.baudRate = 38400;
    options.nodes = 2;
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options, bbs).ok());
    fs::create_symlink(ZonepickBinary(), bbs.doorDir / "zonepick");
    fs::create_symlink(BuildDir() + "/examples/showfile", bbs.doorDir / "showfile");
    nodeDir = bbs.nodeDirs[1];
    exitInfoPath = (nodeDir / "EXITINFO.BBS").string();
    std::string record = ReadFile(exitInfoPath);
    ASSERT_EQ(record.size(), x::kSize);
    record[x::kWriteTime] = static_cast<char>(kNotWrittenBack.size());
    record.replace(x::kWriteTime + 1, kNotWrittenBack.size(), kNotWrittenBack);
    exitInfoBefore = record;
    userDoes = bbs.systemDir / "UserDoes.2";
    // Long enough that the caller is still being sent it when the fault comes.
    std::string screen;
    for (int line = 0; screen.size() < (2 << 20); ++line) {
      screen += "\x1B[1;3" + std::to_string(line % 8) + "mLine " + std::to_string(line) + " of the long bulletin\r\n";
    }
    bulletin = dir / "BULLETIN.ANS";
    WriteFile(bulletin, screen);
  }

  DoorCommand Command(Stage stage) const {
    DoorCommand command;
    const bool display = stage == Stage::kDisplay;
    command.program = (bbs.doorDir / (display ? "showfile" : "zonepick")).string();
    if (display) command.args = {bulletin};
    command.directory = nodeDir.string();
    command.env["RA"] = bbs.systemDir.string();
    command.env["PORTIX_LOCAL"] = "none";
    return command;
  }

  // Takes the call to the stage; false when it never got there.
  bool ReachStage(DoorCall& call, Stage stage) {
    switch (stage) {
      case Stage::kStartUp:
        return true;
      case Stage::kGroupList:
        return call.ReadUntilList();
      case Stage::kHelpPage:
        if (!call.ReadUntilList()) return false;
        call.Press("h");
        return call.ReadUntilText("> key to continue:");
      case Stage::kAreaList: {
        if (!call.ReadUntilList()) return false;
        const std::size_t groupList = call.received().size();
        call.Press("\r");
        return call.ReadUntilList(groupList);
      }
      case Stage::kDisplay:
        return call.ReadUntil([](const std::string& got) { return got.size() > (256 << 10); });
    }
    return false;
  }

  // Waits until the door has written the node's activity file.
  bool ActivityFileWritten() const {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!fs::exists(userDoes)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  TempDir dir;
  sample_bbs::SampleBbs bbs;
  fs::path nodeDir;
  std::string exitInfoPath;
  std::string exitInfoBefore;
  fs::path userDoes;
  std::string bulletin;
};

TEST_F(FaultE2eTest, EveryStageEndsWithTheCallersRecordHandedBack) {
  for (Stage stage : {Stage::kStartUp, Stage::kGroupList, Stage::kHelpPage, Stage::kAreaList, Stage::kDisplay}) {
    for (Fault fault : {Fault::kHangUp, Fault::kTerminate}) {
      SCOPED_TRACE(std::string(Name(stage)) + (fault == Fault::kHangUp ? ", the caller hangs up" : ", SIGTERM"));
      WriteFile(exitInfoPath, exitInfoBefore);
      ASSERT_FALSE(fs::exists(userDoes));

      DoorCall call(Command(stage));
      if (stage == Stage::kStartUp && fault == Fault::kHangUp) {
        call.HangUp();  // before the door has even opened the line
      } else {
        ASSERT_TRUE(ReachStage(call, stage)) << call.received().size() << " bytes, ending " << call.received().substr(call.received().size() > 300 ? call.received().size() - 300 : 0);
        ASSERT_TRUE(ActivityFileWritten());
        if (fault == Fault::kHangUp) {
          call.HangUp();
        } else {
          call.Signal(SIGTERM);
        }
      }
      const DoorResult result = call.End();

      EXPECT_EQ(result.exitCode, 0) << "signal " << result.signal << "; " << result.err;
      const std::string after = ReadFile(exitInfoPath);
      ASSERT_EQ(after.size(), x::kSize);
      const std::string writeTime = after.substr(x::kWriteTime, 6);
      EXPECT_TRUE(writeTime[0] == 5 && std::isdigit(static_cast<unsigned char>(writeTime[1])) && writeTime[3] == ':')
          << "not written back: \"" << writeTime.substr(1) << "\"";
      for (std::size_t i = 0; i < x::kSize; ++i) {
        if (i >= x::kWriteTime && i < x::kWriteTime + 6) continue;
        ASSERT_EQ(after[i], exitInfoBefore[i]) << "byte " << i;
      }
      EXPECT_FALSE(fs::exists(userDoes));
    }
  }
}

// A caller who never stops typing (or a backlog of his keys) must not hold
// off the end the BBS asks for: a BBS that is kept waiting sends SIGKILL, and
// the record would be lost. He types for 20 seconds; the door must be gone
// well within that.
TEST_F(FaultE2eTest, ASignalEndsTheDoorWhileTheCallerKeepsTyping) {
  const std::string shortBulletin = dir / "SHORT.ASC";
  WriteFile(shortBulletin, std::string(8 << 10, '-') + "\r\nend of the short bulletin");
  struct Case {
    std::string name;
    Stage stage;
    std::string keys;
    bool typesFromTheStart;
    // The door is busy with the keys once the caller has received this.
    std::function<bool(const std::string& received, std::size_t atFirstKey)> busy;
  };
  const Case cases[] = {
      // Every Down moves the bar and sends it again.
      {"group list, Down after Down", Stage::kGroupList, "\x1B[B", false,
       [](const std::string& got, std::size_t atFirstKey) { return got.size() > atFirstKey + 4096; }},
      // At a display's end the keys typed meanwhile are thrown away, as long
      // as they come.
      {"display's end, keys flushed", Stage::kDisplay, std::string(512, 'x'), true,
       [](const std::string& got, std::size_t) { return got.find("end of the short bulletin") != std::string::npos; }},
  };
  for (const Case& c : cases) {
    for (int sig : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(c.name + (sig == SIGTERM ? ", SIGTERM" : ", SIGHUP"));
      // A display's end takes the keys only as long as they come: a typist
      // held up by a busy machine lets the door go on to its end by itself
      // before the signal. Such a run shows nothing, and is made again.
      for (int attempt = 1;; ++attempt) {
        WriteFile(exitInfoPath, exitInfoBefore);
        WriteFile((bbs.systemDir / "RA.LOG").string(), "");
        DoorCommand command = Command(c.stage);
        if (c.stage == Stage::kDisplay) command.args = {shortBulletin};
        DoorCall call(command);
        if (!c.typesFromTheStart) {
          ASSERT_TRUE(ReachStage(call, c.stage));
        }

        // The typist never blocks: once the door is gone, nobody takes his keys.
        const int line = call.callerFd();
        fcntl(line, F_SETFL, fcntl(line, F_GETFL) | O_NONBLOCK);
        std::atomic<bool> stop{false};
        std::thread typist([line, &stop, keys = c.keys] {
          const auto end = std::chrono::steady_clock::now() + 20s;
          while (!stop && std::chrono::steady_clock::now() < end) {
            if (write(line, keys.data(), keys.size()) < 0 && errno == EAGAIN) {
              pollfd room{line, POLLOUT, 0};
              poll(&room, 1, 10);
            }
          }
        });
        const std::size_t atFirstKey = call.received().size();
        EXPECT_TRUE(call.ReadUntil([&](const std::string& got) { return c.busy(got, atFirstKey); }, 10s))
            << call.received().size() - atFirstKey << " bytes since the first key";
        if (c.typesFromTheStart && attempt < 10 && !fs::exists(userDoes)) {
          stop = true;
          typist.join();
          call.End(30s);
          continue;
        }
        EXPECT_TRUE(ActivityFileWritten());
        const auto signalled = std::chrono::steady_clock::now();
        call.Signal(sig);
        const DoorResult result = call.End(30s);
        const auto took = std::chrono::steady_clock::now() - signalled;
        stop = true;
        typist.join();

        EXPECT_LT(took, 5s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        EXPECT_EQ(result.exitCode, 0) << "signal " << result.signal << "; " << result.err;
        const std::string after = ReadFile(exitInfoPath);
        ASSERT_EQ(after.size(), x::kSize);
        EXPECT_EQ(after[x::kWriteTime], 5) << "not written back";
        for (std::size_t i = 0; i < x::kSize; ++i) {
          if (i >= x::kWriteTime && i < x::kWriteTime + 6) continue;
          ASSERT_EQ(after[i], exitInfoBefore[i]) << "byte " << i;
        }
        if (sig == SIGHUP) {
          EXPECT_NE(ReadFile((bbs.systemDir / "RA.LOG").string()).find("Carrier lost.\r\n"), std::string::npos);
        }
        EXPECT_FALSE(fs::exists(userDoes));
        break;
      }
    }
  }
}

}  // namespace
}  // namespace e2e
