#include "platform/fifo_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ReadWaiting(int fd) {
  std::string got;
  char buffer[64];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  return got;
}

TEST(FifoWriterTest, WritesWhileAReaderIsThereAndNeverWaitsForOne) {
  signal(SIGPIPE, SIG_IGN);
  const fs::path dir = fs::temp_directory_path() / ("fifo_writer_test_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "keys").string();
  std::string error;
  FifoWriter missing(path);
  EXPECT_FALSE(missing.IsFifo(&error));
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);

  FifoWriter writer(path);
  EXPECT_TRUE(writer.IsFifo());
  EXPECT_FALSE(writer.Write("lost"));  // no reader yet

  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(writer.Write("\x1bh"));
  EXPECT_EQ(ReadWaiting(reader), "\x1bh");

  // The reader goes (the door ended) and another comes (the next door).
  close(reader);
  EXPECT_FALSE(writer.Write("gone"));
  reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(writer.Write("again"));
  EXPECT_EQ(ReadWaiting(reader), "again");
  close(reader);

  fs::remove(path);
  std::ofstream(path) << "";
  EXPECT_FALSE(FifoWriter(path).IsFifo(&error));
  EXPECT_NE(error.find("not a FIFO"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
