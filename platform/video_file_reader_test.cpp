#include "platform/video_file_reader.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
