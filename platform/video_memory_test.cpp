#include "platform/video_memory.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/halt.h"
#include "platform/local_console.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class VideoMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("video_memory_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    path = (dir / "screen").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string FileBytes() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void Unmap(std::uint8_t* bytes) { munmap(bytes, kScreenBytes); }
  fs::path dir;
  std::string path;
};

TEST_F(VideoMemoryTest, NewFileStartsBlankAndSharesWrites) {
  std::uint8_t* bytes = MapVideoFile(path.c_str());
  ASSERT_NE(bytes, nullptr);
  VideoMemory screen(bytes);
  EXPECT_EQ(screen.Char(0, 0), ' ');
  EXPECT_EQ(screen.Attr(79, 24), 7);
  screen.Put(79, 24, 'Z', 0x1E);  // the last cell: offset 24 * 160 + 79 * 2
  screen.Put(3, 1, 'A', 0x07);
  const std::string file = FileBytes();  // seen by another reader at once
  ASSERT_EQ(file.size(), kScreenBytes);
  EXPECT_EQ(file[3998], 'Z');
  EXPECT_EQ(file[3999], 0x1E);
  EXPECT_EQ(file[160 + 6], 'A');
  Unmap(bytes);
}

TEST_F(VideoMemoryTest, ExistingFileKeepsItsCells) {
  std::string cells(kScreenBytes, '\x4F');
  std::ofstream(path, std::ios::binary) << cells;
  std::uint8_t* bytes = MapVideoFile(path.c_str());
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(VideoMemory(bytes).Char(40, 12), 0x4F);
  Unmap(bytes);
}

TEST_F(VideoMemoryTest, ShortFileIsGrownWithBlanks) {
  std::ofstream(path, std::ios::binary) << "AaBbC";  // two cells and half of one
  std::uint8_t* bytes = MapVideoFile(path.c_str());
  ASSERT_NE(bytes, nullptr);
  VideoMemory screen(bytes);
  EXPECT_EQ(screen.Char(1, 0), 'B');
  EXPECT_EQ(screen.Attr(1, 0), 'b');
  EXPECT_EQ(screen.Char(2, 0), ' ');
  EXPECT_EQ(screen.Attr(2, 0), 7);
  EXPECT_EQ(screen.Attr(79, 24), 7);
  EXPECT_EQ(fs::file_size(path), kScreenBytes);
  Unmap(bytes);
}

TEST_F(VideoMemoryTest, UnusableFileGivesNothing) {
  EXPECT_EQ(MapVideoFile(dir.c_str()), nullptr);                          // a directory
  EXPECT_EQ(MapVideoFile((dir / "no" / "such").c_str()), nullptr);  // no such directory
}

// Run by ScreenIsTheFileOfPortixVideo in a fresh process of this binary, where
// Screen() has not been used yet.
TEST(VideoMemoryChild, WriteTopLeftCell) {
  if (std::getenv("VIDEO_MEMORY_TEST_CHILD") == nullptr) GTEST_SKIP() << "run by another test";
  VideoMemory::Screen().Put(0, 0, 'Q', 0x70);
}

// Whether a watcher of the file heard of a write since the last look.
bool Heard(int watch) {
  pollfd ready{watch, POLLIN, 0};
  if (poll(&ready, 1, 0) <= 0) return false;
  alignas(inotify_event) char events[4096];
  while (read(watch, events, sizeof events) > 0) {
  }
  return true;
}

// Also in the fresh process, after the cell above was written: a watcher of
// the file hears of each change of the screen, and of nothing while it stays.
TEST(VideoMemoryChild, WatchersOfTheFileHearOfChanges) {
  if (std::getenv("VIDEO_MEMORY_TEST_CHILD") == nullptr) GTEST_SKIP() << "run by another test";
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, std::getenv("PORTIX_VIDEO"), IN_MODIFY), 0);
  AnnounceScreenChange(true);
  EXPECT_TRUE(Heard(watch));  // the cell written since the file was mapped
  AnnounceScreenChange(true);
  AnnounceScreenChange(false);
  EXPECT_FALSE(Heard(watch));  // nothing changed since
  VideoMemory::Screen().Put(1, 0, 'R', 0x1F);
  AnnounceScreenChange(true);
  EXPECT_TRUE(Heard(watch));
  close(watch);
}

// Also in the fresh process: another program cuts the screen file short (to
// nothing) while the screen is in use. Touching the cells must not fault the
// process; the file comes back whole, with the cells written since.
TEST(VideoMemoryChild, AFileCutShortComesBackWhole) {
  if (std::getenv("VIDEO_MEMORY_TEST_CHILD") == nullptr) GTEST_SKIP() << "run by another test";
  const char* path = std::getenv("PORTIX_VIDEO");
  VideoMemory& screen = VideoMemory::Screen();
  screen.Put(0, 24, 'S', 0x1E);
  AnnounceScreenChange(true);
  ASSERT_EQ(truncate(path, 0), 0);
  screen.Put(1, 24, 'T', 0x1F);
  EXPECT_EQ(screen.Char(0, 24), 'S');
  AnnounceScreenChange(true);
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(file.size(), kScreenBytes);
  EXPECT_EQ(file.substr(VideoMemory::Offset(0, 24), 4), "S\x1ET\x1F");
}

// Last in the fresh process: it ends there. A program halted while the
// console holds scrolls back (a hang-up in the middle of a display) leaves
// the file with the rows in place.
TEST(VideoMemoryChild, ZHaltInTheMiddleOfHeldBackScrolls) {
  if (std::getenv("VIDEO_MEMORY_TEST_CHILD") == nullptr) GTEST_SKIP() << "run by another test";
  LocalSetWindow(1, 20, kScreenColumns, kScreenRows);
  LocalGoto(1, kScreenRows);
  const DeferredScrolls heldBack;
  LocalWriteText("one\r\ntwo\r\nthree");
  Halt(0);
}

TEST_F(VideoMemoryTest, ScreenIsTheFileOfPortixVideo) {
  std::ofstream(path, std::ios::binary) << std::string(kScreenBytes, 'x');
  const std::string video = "PORTIX_VIDEO=" + path;
  char childFlag[] = "VIDEO_MEMORY_TEST_CHILD=1";
  char filter[] = "--gtest_filter=VideoMemoryChild.*";
  char self[] = "/proc/self/exe";
  char* argv[] = {self, filter, nullptr};
  char* envp[] = {const_cast<char*>(video.c_str()), childFlag, nullptr};
  pid_t child;
  ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp), 0);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string file = FileBytes();
  EXPECT_EQ(file.substr(0, 5), "QpR\x1Fx");  // telling the watchers changed no byte
  // The halted child's last lines, in attribute 7, at the bottom of its window.
  EXPECT_EQ(file.substr(VideoMemory::Offset(0, 22), 6), std::string("o\x07" "n\x07" "e\x07"));
  EXPECT_EQ(file.substr(VideoMemory::Offset(0, 23), 6), std::string("t\x07" "w\x07" "o\x07"));
  EXPECT_EQ(file.substr(VideoMemory::Offset(0, 24), 10), std::string("t\x07" "h\x07" "r\x07" "e\x07" "e\x07"));
}

TEST(VideoMemoryLayout, CellOffsets) {
  EXPECT_EQ(VideoMemory::Offset(0, 0), 0u);
  EXPECT_EQ(VideoMemory::Offset(1, 0), 2u);
  EXPECT_EQ(VideoMemory::Offset(0, 1), 160u);
  EXPECT_EQ(VideoMemory::Offset(79, 24), kScreenBytes - 2);
}

}  // namespace
}  // namespace platform
