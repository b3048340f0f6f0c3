#include "door/node/user_does.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "door/node/node_testing.h"
#include "door/session/door_session.h"

namespace portix {
namespace {

namespace fs = std::filesystem;

class UserDoesTest : public testing::NodeFilesTest {
 protected:
  void SetMultiLine(bool on) { Session().raConfig.SetU8(ra_config::kMultiLine, on ? 1 : 0); }
  void SetNodeFileDir(const std::string& dir) {
    Session().raConfig.SetText(ra_config::kNodeFileDir, ra_config::kNodeFileDirMax, dir);
  }
};

TEST_F(UserDoesTest, GoesToTheNodeFileDirectoryOrElseTheSystemDirectory) {
  // C:\RA\SEM through the drive mapping, as a DOS configuration names it.
  fs::create_directories(scratch.path() / "c/RA/SEM");
  setenv("PORTIX_DRIVE_C", (scratch.path() / "c").c_str(), 1);
  const struct {
    std::string nodeFileDir;
    int node;
    fs::path expected;
  } cases[] = {
      {"C:\\RA\\SEM", 3, scratch.path() / "c/RA/SEM/UserDoes.3"},
      {"C:\\RA\\SEM\\", 12, scratch.path() / "c/RA/SEM/UserDoes.12"},
      {"", 3, SystemFile("UserDoes.3")},
      {"   ", 1, SystemFile("UserDoes.1")},  // blanks only: empty
  };
  SetMultiLine(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nodeFileDir + " node " + std::to_string(c.node));
    SetNodeFileDir(c.nodeFileDir);
    Session().nodeNumber = static_cast<std::uint8_t>(c.node);
    WriteUserDoes(kDoorActivityText);
    EXPECT_EQ(Read(c.expected), std::string(kDoorActivityText) + "\r\n");
    DeleteUserDoes();
    EXPECT_FALSE(fs::exists(c.expected));
  }
  unsetenv("PORTIX_DRIVE_C");
}

TEST_F(UserDoesTest, WrittenOnlyOnAMultiLineSystemAndCutTo70) {
  const std::string eighty(80, 'x');
  SetMultiLine(false);
  WriteUserDoes("Using a door");
  EXPECT_FALSE(fs::exists(SystemFile("UserDoes.1")));

  SetMultiLine(true);
  Write(SystemFile("UserDoes.1"), "an older, longer announcement from another program\r\n" + eighty);
  WriteUserDoes(eighty);
  EXPECT_EQ(Read(SystemFile("UserDoes.1")), std::string(70, 'x') + "\r\n");  // replaced whole
}

TEST_F(UserDoesTest, DeletedWhateverTheSystemAndQuietWhenMissing) {
  SetMultiLine(false);
  Write(SystemFile("USERDOES.1"), "left over\r\n");  // found case-blind
  DeleteUserDoes();
  EXPECT_FALSE(fs::exists(SystemFile("USERDOES.1")));
  DeleteUserDoes();  // nothing there: no error
  Session().systemDir = (scratch.path() / "missing/").string();
  SetMultiLine(true);
  WriteUserDoes("into a directory that is not there");  // ignored
  DeleteUserDoes();
}

}  // namespace
}  // namespace portix
