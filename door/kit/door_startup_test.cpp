#include "door/kit/door_startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "door/output/plain_console.h"
#include "door/session/door_session.h"
#include "door/session/session_testing.h"
#include "platform/dos_file.h"

namespace portix {
namespace {

using testing::TempBbsDir;

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSession();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(bbs.path());
    unsetenv("RA");
  }
  void TearDown() override {
    // InitDoorKit put the kit's console behind std::cout. A door ends through
    // the kit's halt; this program returns from main, and its last flush of
    // std::cout must not reach that console after it is destroyed.
    RestorePlainConsole();
    std::filesystem::current_path(previous);
    unsetenv("RA");
  }
  TempBbsDir bbs;
  std::filesystem::path previous;
};

TEST_F(StartupTest, ProgramDirectoryOfTheStartedPath) {
  const std::string here = bbs.path().string() + "/";
  bbs.Write("bin/zonepick", "");
  std::filesystem::permissions(bbs.path() / "bin/zonepick", std::filesystem::perms::owner_all);
  std::filesystem::create_symlink(bbs.path() / "bin/zonepick", bbs.path() / "door-link");
  EXPECT_EQ(ProgramDirectory("/bbs/doors/zonepick"), "/bbs/doors/");
  EXPECT_EQ(ProgramDirectory("bin/zonepick"), here + "bin/");
  EXPECT_EQ(ProgramDirectory("./door-link"), here + "./");  // the link's directory, not its target's
  setenv("PATH", (here + "bin").c_str(), 1);
  EXPECT_EQ(ProgramDirectory("zonepick"), here + "bin/");
}

TEST_F(StartupTest, ConfigFoundHereOrThroughTheVariable) {
  EXPECT_FALSE(FileInDirOrEnv("Config.RA", "RA"));
  bbs.Write("ra/CONFIG.RA", "x");
  EXPECT_FALSE(FileInDirOrEnv("Config.RA", "RA"));
  setenv("RA", (bbs.path() / "ra").c_str(), 1);
  EXPECT_TRUE(FileInDirOrEnv("Config.RA", "RA"));
  unsetenv("RA");
  bbs.Write("config.ra", "x");
  EXPECT_TRUE(FileInDirOrEnv("Config.RA", "RA"));
}

TEST_F(StartupTest, ExitHandlerReturnsToTheEntryDirectory) {
  InitDoorKit("/bbs/doors/zonepick");
  EXPECT_EQ(Session().entryDir, bbs.path().string());
  EXPECT_EQ(Session().startDir, bbs.path().string() + "\\");
  std::filesystem::current_path("/");
  DoorExitHandler();  // not started: only the directory goes back
  EXPECT_EQ(std::filesystem::current_path(), bbs.path());
}

}  // namespace
}  // namespace portix
