#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/unprivileged_testing.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kNew = {'n', 'e', 'w', 0, 0xFF};

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("whole_file_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    path = (dir / "ZONEPICK.CFG").string();
    Write(path, "old content");
  }
  void TearDown() override { fs::remove_all(dir); }

  static void Write(const std::string& to, const std::string& text) { std::ofstream(to, std::ios::binary) << text; }
  static std::string Contents(const std::string& from) {
    std::ifstream in(from, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static mode_t Mode(const std::string& of) {
    struct stat status{};
    EXPECT_EQ(stat(of.c_str(), &status), 0) << of;
    return status.st_mode & 07777;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
  std::string path;
};

TEST_F(WholeFileTest, ReplacesTheContentKeepingThePermissionsAndLeavesNothingBeside) {
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  std::string whyNot;
  ASSERT_TRUE(ReplaceWholeFile(path, kNew, &whyNot)) << whyNot;
  EXPECT_EQ(Contents(path), std::string("new\0\xFF", 5));
  EXPECT_EQ(Mode(path), 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"ZONEPICK.CFG"});

  std::vector<std::uint8_t> read;
  ASSERT_EQ(ReadWholeFile(path, &read, &whyNot), WholeFileRead::Read);
  EXPECT_EQ(read, kNew);
}

TEST_F(WholeFileTest, ANewFileIsMadeAsAnOrdinaryCreateMakesIt) {
  const std::string fresh = (dir / "new.cfg").string();
  std::vector<std::uint8_t> read;
  std::string whyNot;
  EXPECT_EQ(ReadWholeFile(fresh, &read, &whyNot), WholeFileRead::Missing);

  const mode_t before = umask(027);
  const bool replaced = ReplaceWholeFile(fresh, kNew, &whyNot);
  umask(before);
  ASSERT_TRUE(replaced) << whyNot;
  EXPECT_EQ(Mode(fresh), 0640u);
  EXPECT_EQ(Contents(fresh), std::string("new\0\xFF", 5));
}

TEST_F(WholeFileTest, ASymbolicLinkStaysAndItsTargetGetsTheContent) {
  const fs::path link = dir / "link.cfg";
  fs::create_symlink("ZONEPICK.CFG", link);
  std::string whyNot;
  ASSERT_TRUE(ReplaceWholeFile(link.string(), kNew, &whyNot)) << whyNot;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(path), std::string("new\0\xFF", 5));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ZONEPICK.CFG", "link.cfg"}));
}

TEST_F(WholeFileTest, WhatCannotBeReplacedIsLeftAsItWas) {
  fs::create_directory(dir / "sub");
  fs::create_symlink("nowhere.cfg", dir / "dangling.cfg");
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {(dir / "sub").string(), "not a regular file"},
      {(dir / "dangling.cfg").string(), "a symbolic link to a missing file"},
      {(dir / "missing" / "new.cfg").string(), "cannot create a file beside it: No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string whyNot;
    EXPECT_FALSE(ReplaceWholeFile(c.path, kNew, &whyNot)) << c.path;
    EXPECT_EQ(whyNot, c.reason) << c.path;
  }
  EXPECT_FALSE(fs::exists(dir / "nowhere.cfg"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ZONEPICK.CFG", "dangling.cfg", "sub"}));
}

// The directory would let the file be renamed over; its own permission says no.
TEST_F(WholeFileTest, AReadOnlyFileIsNotReplaced) {
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  RunAsUnprivilegedUser({dir, path}, [this] {
    std::string whyNot;
    EXPECT_FALSE(ReplaceWholeFile(path, kNew, &whyNot));
    EXPECT_EQ(whyNot, "not writable: Permission denied");
  });
  EXPECT_EQ(Contents(path), "old content");
  EXPECT_EQ(Entries(), std::vector<std::string>{"ZONEPICK.CFG"});
}

// Root edits the file of the BBS's user: the user can still open it.
TEST_F(WholeFileTest, AnotherUsersFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can edit another user's file";
  const passwd* user = getpwnam("nobody");
  if (user == nullptr) GTEST_SKIP() << "no user \"nobody\"";
  ASSERT_EQ(chown(path.c_str(), user->pw_uid, user->pw_gid), 0);
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  std::string whyNot;
  ASSERT_TRUE(ReplaceWholeFile(path, kNew, &whyNot)) << whyNot;
  struct stat status{};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, user->pw_uid);
  EXPECT_EQ(status.st_gid, user->pw_gid);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(WholeFileTest, OnlyARegularFileIsRead) {
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& notAFile : {fifo, dir.string()}) {
    std::vector<std::uint8_t> read;
    std::string whyNot;
    EXPECT_EQ(ReadWholeFile(notAFile, &read, &whyNot), WholeFileRead::Failed) << notAFile;
    EXPECT_EQ(whyNot, "not a regular file") << notAFile;
  }
}

}  // namespace
}  // namespace platform
