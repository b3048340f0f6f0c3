#include "platform/wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

namespace platform {
namespace {

class WaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(quiet), 0);
    ASSERT_EQ(pipe(busy), 0);
  }
  void TearDown() override {
    for (int fd : {quiet[0], quiet[1], busy[0], busy[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  int quiet[2] = {-1, -1};
  int busy[2] = {-1, -1};
};

TEST_F(WaitTest, ReturnsIndexOfReadableDescriptor) {
  ASSERT_EQ(write(busy[1], "k", 1), 1);
  const std::array<int, 3> fds = {quiet[0], -1, busy[0]};  // absent entries are skipped
  EXPECT_EQ(WaitReadable(fds, -1), 2);
  char byte;
  ASSERT_EQ(read(busy[0], &byte, 1), 1);
  EXPECT_EQ(WaitReadable(fds, 0), -1);  // nothing left: timeout
}

TEST_F(WaitTest, HangUpCountsAsReadable) {
  close(busy[1]);
  busy[1] = -1;
  const std::array<int, 2> fds = {quiet[0], busy[0]};
  EXPECT_EQ(WaitReadable(fds, -1), 1);  // the caller's read then sees the end
}

TEST_F(WaitTest, TimesOutWithNothingReadable) {
  const std::array<int, 1> fds = {quiet[0]};
  EXPECT_EQ(WaitReadable(fds, 20), -1);
  EXPECT_EQ(WaitReadable({}, 1), -1);
  DelayMs(0);
  DelayMs(-5);
  DelayMs(2);
}

}  // namespace
}  // namespace platform
