#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// A new file beside the target, named after it and this process, that no one
// else has: "DIR/.NAME.PID.N".
int CreateTemporary(const std::string& directory, const std::string& name, mode_t mode, std::string* tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath = directory + "/." + name + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
    const int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Where the new content goes: the path itself, or where its symbolic link
// leads, into *target; *old says whether a file is there, *oldStat its status.
// False, with the reason, when it cannot be replaced.
bool FindReplacedFile(const std::string& path, std::string* target, bool* old, struct stat* oldStat,
                      std::string* whyNot) {
  struct stat link{};
  if (lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      *whyNot = Reason("cannot look at it");
      return false;
    }
    *target = path;
    *old = false;
    return true;
  }
  *target = path;
  if (S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
      *whyNot = errno == ENOENT ? "a symbolic link to a missing file" : Reason("cannot follow its link");
      return false;
    }
    *target = resolved;
  }
  if (stat(target->c_str(), oldStat) != 0) {
    *whyNot = Reason("cannot look at it");
    return false;
  }
  if (!S_ISREG(oldStat->st_mode)) {
    *whyNot = "not a regular file";
    return false;
  }
  if (faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
    *whyNot = Reason("not writable");
    return false;
  }
  *old = true;
  return true;
}

}  // namespace

WholeFileRead ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* whyNot) {
  // Without O_NONBLOCK a FIFO under the name would hold the open until a
  // writer came.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return WholeFileRead::Missing;
    *whyNot = Reason("cannot open it");
    return WholeFileRead::Failed;
  }
  struct stat status{};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    *whyNot = "not a regular file";
    close(fd);
    return WholeFileRead::Failed;
  }
  bytes->clear();
  std::uint8_t block[4096];
  for (;;) {
    const ssize_t count = read(fd, block, sizeof block);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      *whyNot = Reason("cannot read it");
      close(fd);
      return WholeFileRead::Failed;
    }
    if (count == 0) break;
    bytes->insert(bytes->end(), block, block + count);
  }
  close(fd);
  return WholeFileRead::Read;
}

bool ReplaceWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* whyNot) {
  bool old = false;
  struct stat oldStat{};
  std::string target;
  if (!FindReplacedFile(path, &target, &old, &oldStat, whyNot)) return false;

  const std::filesystem::path where(target);
  const std::string directory = where.has_parent_path() ? where.parent_path().string() : ".";
  std::string tempPath;
  const int fd = CreateTemporary(directory, where.filename().string(), old ? 0600 : 0666, &tempPath);
  if (fd < 0) {
    *whyNot = Reason("cannot create a file beside it");
    return false;
  }

  auto fail = [&](const char* what) {
    *whyNot = Reason(what);
    close(fd);
    unlink(tempPath.c_str());
    return false;
  };
  if (old) {
    // The owner first: a change of owner clears the set-user-ID and
    // set-group-ID bits, which the mode then puts back.
    struct stat tempStat{};
    if (fstat(fd, &tempStat) != 0) return fail("cannot look at the new file");
    if ((tempStat.st_uid != oldStat.st_uid || tempStat.st_gid != oldStat.st_gid) &&
        fchown(fd, oldStat.st_uid, oldStat.st_gid) != 0) {
      return fail("cannot keep its owner and group");
    }
    if (fchmod(fd, oldStat.st_mode & 07777) != 0) return fail("cannot keep its permissions");
  }
  if (!WriteAll(fd, bytes)) return fail("cannot write the new file");
  if (fsync(fd) != 0) return fail("cannot flush the new file to the disk");
  if (close(fd) != 0) {
    *whyNot = Reason("cannot write the new file");
    unlink(tempPath.c_str());
    return false;
  }
  if (rename(tempPath.c_str(), target.c_str()) != 0) {
    *whyNot = Reason("cannot put the new file in its place");
    unlink(tempPath.c_str());
    return false;
  }
  // The new name on the disk too. The content is in place whatever this
  // says, so a failure here is no failure of the replacement.
  const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd >= 0) {
    fsync(directoryFd);
    close(directoryFd);
  }
  return true;
}

}  // namespace platform
