#pragma once
// The PC text screen: 80 x 25 cells of (character, attribute), 4000 bytes in the
// text-mode layout: the cell of column c, row r (0-based) at byte r * 160 + c * 2.
//
// With PORTIX_VIDEO set, the memory is a shared mapping of that file (created or
// grown to 4000 bytes), so a monitor or a test can read the sysop's screen live.
// Like a PC's screen, it starts with what was there: an existing file keeps its
// cells; private memory, a new file and the grown part of a short one start as
// blanks (32) in attribute 7.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr std::size_t kScreenBytes = kScreenColumns * kScreenRows * 2;

class VideoMemory {
 public:
  // 0-based column and row.
  std::uint8_t Char(int column, int row) const { return bytes_[Offset(column, row)]; }
  std::uint8_t Attr(int column, int row) const { return bytes_[Offset(column, row) + 1]; }
  void Put(int column, int row, std::uint8_t ch, std::uint8_t attr) {
    bytes_[Offset(column, row)] = ch;
    bytes_[Offset(column, row) + 1] = attr;
  }
  std::span<std::uint8_t, kScreenBytes> Bytes() { return std::span<std::uint8_t, kScreenBytes>(bytes_, kScreenBytes); }
  std::span<const std::uint8_t, kScreenBytes> Bytes() const {
    return std::span<const std::uint8_t, kScreenBytes>(bytes_, kScreenBytes);
  }
  static constexpr std::size_t Offset(int column, int row) {
    return static_cast<std::size_t>(row) * kScreenColumns * 2 + static_cast<std::size_t>(column) * 2;
  }

  // The process's screen: mapped from PORTIX_VIDEO on first use, else private
  // memory (also when the file cannot be mapped). Changes the console holds
  // back (SetScreenSettleHook) are in place before it returns.
  static VideoMemory& Screen();

  explicit VideoMemory(std::uint8_t* bytes) : bytes_(bytes) {}

 private:
  std::uint8_t* bytes_;
};

// Maps path as screen memory as described above, its blocks taken at once;
// the mapping lasts until the process ends. The process holds a shared lock
// (fcntl OFD) on the file as long as it has it mapped: the kernel lets go of
// it however the process ends, a SIGKILL included, so a watcher can tell the
// screen of a running program from one left behind
// (VideoFileReader::HeldByAProgram). The file's bytes stay the screen's alone. Null when the file cannot be
// opened or mapped, with the reason in *whyNot when given. With keptFd, the
// file stays open and *keptFd is its descriptor (else it is closed). The
// process's screen (Screen) survives its file being cut short by another
// program: the file is grown back (or, on a full disk, the screen becomes
// private memory), so the program goes on.
std::uint8_t* MapVideoFile(const char* path, int* keptFd = nullptr, std::string* whyNot = nullptr);

// Writes through a mapping raise no file event, so a program watching the
// screen file (zonepick-monitor) would have to poll it. This tells the
// watchers instead: when the screen differs from what they were last told of,
// the file's first byte is written again as it stands (the same contents, one
// modify event). Without `now`, at most once every kScreenAnnounceGapMs, so a
// screen that changes all the time costs a few writes a second; a wait of the
// program passes `now`, so the last picture before it is never held back.
// Nothing for private screen memory.
inline constexpr int kScreenAnnounceGapMs = 20;
void AnnounceScreenChange(bool now);

// settle puts in place what the console holds back of the screen
// (DeferredScrolls); SettleScreen calls it, and Screen(), AnnounceScreenChange
// and the end of the process (Halt) call SettleScreen first.
void SetScreenSettleHook(void (*settle)());
void SettleScreen();

}  // namespace platform
