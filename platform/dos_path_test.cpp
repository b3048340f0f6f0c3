#include "platform/dos_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A directory tree with mixed-case names:
//   <root>/RA/Config.RA, <root>/RA/files/, <root>/RA/files/FILES.RA, <root>/lower/x
class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("dos_path_test_" + std::to_string(getpid()));
    fs::create_directories(root / "RA" / "files");
    fs::create_directories(root / "lower");
    std::ofstream(root / "RA" / "Config.RA") << "c";
    std::ofstream(root / "RA" / "files" / "FILES.RA") << "f";
    std::ofstream(root / "lower" / "x") << "x";
    unsetenv("PORTIX_DRIVE_C");
    unsetenv("PORTIX_DRIVE_D");
  }
  void TearDown() override {
    unsetenv("PORTIX_DRIVE_C");
    unsetenv("PORTIX_DRIVE_D");
    fs::remove_all(root);
  }
  std::string R() const { return root.string(); }
  fs::path root;
};

TEST_F(DosPathTest, BackslashesAndCaseBlindComponents) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {R() + "/RA/Config.RA", R() + "/RA/Config.RA"},             // exact
      {R() + "\\ra\\CONFIG.RA", R() + "/RA/Config.RA"},           // every component folded
      {R() + "\\Ra\\FILES\\files.ra", R() + "/RA/files/FILES.RA"},
      {R() + "\\RA\\", R() + "/RA/"},                             // a directory keeps its "/"
      {R() + "\\RA\\new.dat", R() + "/RA/new.dat"},               // new file: name as written
      {R() + "\\ra\\NEWDIR\\Config.RA", R() + "/RA/NEWDIR/Config.RA"},  // below a missing one
      {R() + "//RA//./config.ra", R() + "/RA/./Config.RA"},
      {R() + "//RA//./Config.RA", R() + "/RA/./Config.RA"},        // exact, slashes repeated
      {R() + "/LOWER/X", R() + "/lower/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.in), c.out) << c.in;
}

TEST_F(DosPathTest, CreatedFileTakesNameOfExistingMatch) {
  const std::string path = HostPath(R() + "\\RA\\CONFIG.ra");
  std::ofstream(path) << "again";
  EXPECT_EQ(path, R() + "/RA/Config.RA");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root / "RA")) ++entries;
  EXPECT_EQ(entries, 2);  // Config.RA and files: no second config file
}

TEST_F(DosPathTest, ExactNameWinsOverOtherCase) {
  std::ofstream(root / "lower" / "X") << "X";
  EXPECT_EQ(HostPath(R() + "/lower/X"), R() + "/lower/X");
  EXPECT_EQ(HostPath(R() + "/lower/x"), R() + "/lower/x");
}

TEST_F(DosPathTest, DriveLetters) {
  setenv("PORTIX_DRIVE_C", R().c_str(), 1);
  setenv("PORTIX_DRIVE_D", (R() + "/").c_str(), 1);
  EXPECT_EQ(DriveDirectory('c'), R());
  EXPECT_EQ(DriveDirectory('E'), "");
  EXPECT_EQ(HostPath("C:\\RA\\CONFIG.RA"), R() + "/RA/Config.RA");
  EXPECT_EQ(HostPath("c:\\ra\\"), R() + "/RA/");
  EXPECT_EQ(HostPath("D:\\ra\\files"), R() + "/RA/files");  // trailing "/" of the setting
  EXPECT_EQ(HostPath("C:RA"), R() + "/RA");                 // drive-relative
  EXPECT_EQ(HostPath("C:"), R());
  // Without a setting the drive is dropped: absolute stays absolute, relative relative.
  EXPECT_EQ(HostPath("E:\\tmp\\NoSuchName"), "/tmp/NoSuchName");
  EXPECT_EQ(HostPath("E:NAME.TXT"), "NAME.TXT");
}

TEST_F(DosPathTest, RelativePathsFoldAgainstCurrentDirectory) {
  const fs::path saved = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(HostPath("ra\\config.ra"), "RA/Config.RA");
  EXPECT_EQ(HostPath(".\\RA\\..\\LOWER\\X"), "./RA/../lower/x");
  EXPECT_EQ(HostPath("missing.txt"), "missing.txt");
  fs::current_path(saved);
}

}  // namespace
}  // namespace platform
