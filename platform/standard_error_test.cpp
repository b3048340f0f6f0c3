#include "platform/standard_error.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

// What arrives on fd at once.
std::string Waiting(int fd) {
  std::string got;
  char buffer[256];
  pollfd readable{fd, POLLIN, 0};
  while (poll(&readable, 1, 0) == 1 && (readable.revents & POLLIN)) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// Standard error is one end of a line of the test's for each case; the other
// end shows what was written.
class StandardErrorTest : public ::testing::Test {
 protected:
  void SetUp() override { savedError_ = dup(STDERR_FILENO); }
  void TearDown() override {
    dup2(savedError_, STDERR_FILENO);
    close(savedError_);
    ResetStandardError();
  }
  int savedError_ = -1;
};

TEST_F(StandardErrorTest, KeptOffOnlyWhenItIsTheNamedLine) {
  enum class Kind { kSocket, kTerminal };
  struct Case {
    const char* what;
    Kind kind;
    bool named;        // the line named is standard error's own file
    bool socketsOnly;
    bool keptOff;
  } cases[] = {
      {"the caller's socket", Kind::kSocket, true, false, true},
      {"the caller's socket, before the session is known", Kind::kSocket, true, true, true},
      {"the caller's terminal", Kind::kTerminal, true, false, true},
      {"a terminal before the session is known: maybe the sysop's", Kind::kTerminal, true, true, false},
      {"another socket than the caller's", Kind::kSocket, false, false, false},
      {"another terminal than the caller's", Kind::kTerminal, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStandardError();
    int error[2] = {-1, -1};   // [0] becomes standard error, [1] reads it
    int other[2] = {-1, -1};   // a line that is not standard error
    for (int* pair : {error, other}) {
      if (c.kind == Kind::kSocket) {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
      } else {
        ASSERT_EQ(openpty(&pair[1], &pair[0], nullptr, nullptr, nullptr), 0);
      }
    }
    ASSERT_EQ(dup2(error[0], STDERR_FILENO), STDERR_FILENO);
    KeepStandardErrorOffLine(c.named ? error[0] : other[0], c.socketsOnly);
    EXPECT_EQ(StandardErrorKeptOff(), c.keptOff);
    WriteStandardError("why it ended\n");
    const std::string got = Waiting(error[1]);
    dup2(savedError_, STDERR_FILENO);
    EXPECT_EQ(got.find("why it ended") == std::string::npos, c.keptOff) << got;
    for (int fd : {error[0], error[1], other[0], other[1]}) close(fd);
  }
}

TEST_F(StandardErrorTest, OnceKeptOffItStaysOffForTheRun) {
  int error[2];
  int other[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, error), 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, other), 0);
  ASSERT_EQ(dup2(error[0], STDERR_FILENO), STDERR_FILENO);
  KeepStandardErrorOffLine(error[0]);
  KeepStandardErrorOffLine(other[0]);  // a later line that is not it changes nothing
  WriteStandardError("Runtime error 100 at 0000:0000.\n");
  EXPECT_TRUE(StandardErrorKeptOff());
  EXPECT_EQ(Waiting(error[1]), "");
  dup2(savedError_, STDERR_FILENO);
  for (int fd : {error[0], error[1], other[0], other[1]}) close(fd);
}

}  // namespace
}  // namespace platform
