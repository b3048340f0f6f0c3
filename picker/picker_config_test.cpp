#include "picker/picker_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "door/session/session_testing.h"
#include "platform/unprivileged_testing.h"

namespace zonepick {
namespace {

std::string ConfigBytes(std::uint8_t rows, std::uint8_t width, std::uint8_t column, std::uint8_t row,
                        std::size_t size = picker_config::kSize) {
  std::string bytes(size, '\x5A');
  bytes[0] = static_cast<char>(rows);
  bytes[1] = static_cast<char>(width);
  bytes[6] = static_cast<char>(column);
  bytes[7] = static_cast<char>(row);
  return bytes;
}

TEST(PickerConfigTest, LengthDecidesWhetherTheFileIsRead) {
  portix::testing::TempBbsDir dir;
  const std::string path = dir.path().string() + "/ZONEPICK.CFG";
  EXPECT_FALSE(ReadPickerConfig(path));  // missing

  dir.Write("ZONEPICK.CFG", ConfigBytes(10, 30, 5, 4, 35));
  EXPECT_FALSE(ReadPickerConfig(path));

  dir.Write("ZONEPICK.CFG", ConfigBytes(10, 30, 5, 4, 40));
  auto config = ReadPickerConfig(path);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->rowsPerPage(), 10);
  EXPECT_EQ(config->columnWidth(), 30);
  EXPECT_EQ(config->listColumn(), 5);
  EXPECT_EQ(config->listRow(), 4);
  EXPECT_EQ(config->U8(picker_config::kReserved + 27), 0x5A);
}

TEST(PickerConfigTest, FoundUnderAnyLetterCase) {
  portix::testing::TempBbsDir dir;
  dir.Write("zonepick.cfg", ConfigBytes(10, 30, 5, 4));
  EXPECT_TRUE(ReadPickerConfig(dir.path().string() + "/ZONEPICK.CFG"));
}

TEST(PickerConfigTest, ReadOnlyFileIsNotAccepted) {
  portix::testing::TempBbsDir dir;
  dir.Write("ZONEPICK.CFG", ConfigBytes(10, 30, 5, 4));
  const std::string path = dir.path().string() + "/ZONEPICK.CFG";
  chmod(path.c_str(), 0444);
  platform::RunAsUnprivilegedUser({dir.path(), path}, [&path] { EXPECT_FALSE(ReadPickerConfig(path)); });
}

TEST(PickerConfigTest, UsableBounds) {
  struct Case {
    std::uint8_t rows, width, column, row;
    bool usable;
  };
  const Case cases[] = {
      {10, 30, 5, 4, true},
      {0, 30, 5, 4, false},    // no rows
      {10, 0, 5, 4, false},    // no width
      {10, 30, 0, 4, false},   // positions count from 1
      {10, 30, 5, 0, false},
      {1, 1, 79, 1, true},     // the smallest list in the last column it may use
      {1, 40, 40, 1, true},    // column 40 + 40 = 80
      {1, 40, 41, 1, false},   // one past column 80
      {20, 30, 1, 4, true},    // page indicator on row 25
      {20, 30, 1, 5, false},   // page indicator past row 25
      {255, 255, 255, 255, false},
  };
  for (const Case& c : cases) {
    PickerConfig config;
    std::string bytes = ConfigBytes(c.rows, c.width, c.column, c.row);
    std::copy(bytes.begin(), bytes.end(), config.Bytes().begin());
    EXPECT_EQ(config.IsUsable(), c.usable) << int(c.rows) << " " << int(c.width) << " " << int(c.column)
                                           << " " << int(c.row);
  }
}

}  // namespace
}  // namespace zonepick
