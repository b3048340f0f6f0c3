#include "platform/video_file_reader.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class VideoFileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("video_reader_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path() const { return (dir_ / "screen.bin").string(); }
  void Write(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary | std::ios::trunc) << bytes; }

  fs::path dir_;
  std::array<std::uint8_t, kScreenBytes> cells{};
};

TEST_F(VideoFileReaderTest, CopiesTheScreenAndBlanksWhatTheFileLacks) {
  VideoFileReader reader(Path());
  std::string error;
  EXPECT_FALSE(reader.Read(cells, &error));
  EXPECT_NE(error.find("screen.bin"), std::string::npos);

  Write(std::string("H\x1F" "i\x1F", 4) + "x");  // two cells and half of one
  ASSERT_TRUE(reader.Read(cells));
  EXPECT_EQ(cells[0], 'H');
  EXPECT_EQ(cells[1], 0x1F);
  EXPECT_EQ(cells[2], 'i');
  EXPECT_EQ(cells[4], ' ');
  EXPECT_EQ(cells[5], 7);
  EXPECT_EQ(cells[kScreenBytes - 2], ' ');

  // The file changes in place, then is replaced by a new one.
  Write(std::string(kScreenBytes, 'A'));
  ASSERT_TRUE(reader.Read(cells));
  EXPECT_EQ(cells[kScreenBytes - 1], 'A');
  fs::remove(Path());
  Write(std::string(kScreenBytes, 'B'));
  ASSERT_TRUE(reader.Read(cells));
  EXPECT_EQ(cells[0], 'B');

  fs::remove(Path());
  EXPECT_FALSE(reader.Read(cells));
  EXPECT_EQ(cells[0], 'B');  // unchanged
  fs::create_directory(Path());
  EXPECT_FALSE(reader.Read(cells, &error));
  EXPECT_NE(error.find("not a screen file"), std::string::npos);
}

// A program that shows its screen in the file holds it while it runs; the
// hold ends with the program, also when it is killed outright, while the
// file stays with its last picture.
TEST_F(VideoFileReaderTest, TellsWhetherAProgramStillShowsItsScreenInTheFile) {
  VideoFileReader reader(Path());
  Write(std::string(kScreenBytes, 'L'));  // left behind by an earlier program
  ASSERT_TRUE(reader.Read(cells));
  EXPECT_FALSE(reader.HeldByAProgram());

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    std::uint8_t* screen = MapVideoFile(Path().c_str());
    if (screen != nullptr) screen[0] = 'P';
    const char done = screen != nullptr ? '1' : '0';
    [[maybe_unused]] const ssize_t told = write(ready[1], &done, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char mapped = 0;
  ASSERT_EQ(read(ready[0], &mapped, 1), 1);
  close(ready[0]);
  EXPECT_EQ(mapped, '1');
  ASSERT_TRUE(reader.Read(cells));
  EXPECT_EQ(cells[0], 'P');
  EXPECT_TRUE(reader.HeldByAProgram());

  kill(program, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  EXPECT_FALSE(reader.HeldByAProgram());
  ASSERT_TRUE(reader.Read(cells));
  EXPECT_EQ(cells[0], 'P');
  EXPECT_FALSE(VideoFileReader(dir_.string() + "/missing.bin").HeldByAProgram());
}

}  // namespace
}  // namespace platform
