#include "platform/video_memory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/unusable_settings.h"
#include "platform/wait.h"

namespace platform {
namespace {

// Cells [from / 2, to / 2) become blanks in attribute 7; from and to are even.
void FillBlanks(std::uint8_t* bytes, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i + 1 < to; i += 2) {
    bytes[i] = ' ';
    bytes[i + 1] = 7;
  }
}

// The mapped screen file, kept open to tell its watchers of changes.
int screenFileFd = -1;
const std::uint8_t* mappedScreen = nullptr;
std::array<std::uint8_t, kScreenBytes> announcedScreen{};
std::int64_t lastAnnounceMs = 0;

void (*settleHook)() = nullptr;

// Another program may cut the screen file short while the process runs;
// touching the mapping past the file's end then raises SIGBUS. The file is
// grown back to the screen's size with the last picture its watchers were
// told of, and the access goes on; when the file cannot take that (a full
// disk), the screen becomes the process's own memory with that picture. A
// bus error anywhere else keeps its default action. Signal-safe calls only.
void OnBusError(int signal, siginfo_t* info, void*) {
  const auto* at = static_cast<const std::uint8_t*>(info->si_addr);
  if (mappedScreen != nullptr && at >= mappedScreen && at < mappedScreen + kScreenBytes) {
    if (ftruncate(screenFileFd, kScreenBytes) == 0 && lseek(screenFileFd, 0, SEEK_SET) == 0 &&
        write(screenFileFd, announcedScreen.data(), kScreenBytes) == static_cast<ssize_t>(kScreenBytes)) {
      return;
    }
    void* own = mmap(const_cast<std::uint8_t*>(mappedScreen), kScreenBytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (own != MAP_FAILED) {
      std::memcpy(own, announcedScreen.data(), kScreenBytes);
      mappedScreen = nullptr;  // nothing more to tell the file's watchers
      return;
    }
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);  // the access faults again, for good
}

void WatchForACutShortFile() {
  struct sigaction handler {};
  handler.sa_sigaction = OnBusError;
  handler.sa_flags = SA_SIGINFO;
  sigemptyset(&handler.sa_mask);
  sigaction(SIGBUS, &handler, nullptr);
}

std::uint8_t* PrivateScreen() {
  static std::uint8_t bytes[kScreenBytes];
  FillBlanks(bytes, 0, kScreenBytes);
  return bytes;
}

// The lock that tells watchers a program shows its screen in the file. Taken
// before anything is written, so a watcher that hears of the first write sees
// it held. A file system without locks only costs the watchers that news.
void HoldAsScreen(int fd) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  [[maybe_unused]] const int held = fcntl(fd, F_OFD_SETLK, &lock);
}

}  // namespace

std::uint8_t* MapVideoFile(const char* path, int* keptFd, std::string* whyNot) {
  const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (whyNot != nullptr) *whyNot = std::strerror(errno);
    return nullptr;
  }
  HoldAsScreen(fd);
  struct stat info;
  std::uint8_t* bytes = nullptr;
  int failure = 0;
  if (fstat(fd, &info) != 0) {
    failure = errno;
  } else if (!S_ISREG(info.st_mode)) {
    if (whyNot != nullptr) *whyNot = "not a regular file";
  } else {
    const auto size = static_cast<std::size_t>(info.st_size);
    // The screen's blocks are taken now: a sparse file on a full disk would
    // fault at the first write into the mapping.
    if (size < kScreenBytes && ftruncate(fd, kScreenBytes) != 0) {
      failure = errno;
    } else if (const int taken = posix_fallocate(fd, 0, kScreenBytes); taken != 0) {
      failure = taken;
    } else if (void* map = mmap(nullptr, kScreenBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0); map == MAP_FAILED) {
      failure = errno;
    } else {
      bytes = static_cast<std::uint8_t*>(map);
      // Cells an odd-sized file cut in half start over as blanks.
      if (size < kScreenBytes) FillBlanks(bytes, size - size % 2, kScreenBytes);
    }
  }
  if (failure != 0 && whyNot != nullptr) *whyNot = std::strerror(failure);
  if (bytes != nullptr && keptFd != nullptr) {
    *keptFd = fd;
  } else {
    close(fd);  // the mapping stays
  }
  return bytes;
}

VideoMemory& VideoMemory::Screen() {
  SettleScreen();
  static VideoMemory screen([] {
    const char* path = std::getenv("PORTIX_VIDEO");
    if (path == nullptr || *path == '\0') return PrivateScreen();
    std::string whyNot;
    std::uint8_t* mapped = MapVideoFile(path, &screenFileFd, &whyNot);
    if (mapped == nullptr) {
      NoteUnusableSetting("PORTIX_VIDEO", path, whyNot);
      return PrivateScreen();
    }
    std::memcpy(announcedScreen.data(), mapped, kScreenBytes);
    mappedScreen = mapped;
    WatchForACutShortFile();
    return mapped;
  }());
  return screen;
}

void AnnounceScreenChange(bool now) {
  SettleScreen();
  if (mappedScreen == nullptr) return;
  if (std::memcmp(announcedScreen.data(), mappedScreen, kScreenBytes) == 0) return;
  const std::int64_t nowMs = SystemMonotonicMs();
  if (!now && nowMs - lastAnnounceMs < kScreenAnnounceGapMs) return;
  std::memcpy(announcedScreen.data(), mappedScreen, kScreenBytes);
  lastAnnounceMs = nowMs;
  [[maybe_unused]] const ssize_t written = pwrite(screenFileFd, mappedScreen, 1, 0);
}

void SetScreenSettleHook(void (*settle)()) { settleHook = settle; }

void SettleScreen() {
  if (settleHook != nullptr) settleHook();
}

}  // namespace platform
