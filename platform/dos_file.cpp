#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/halt.h"

namespace platform {
namespace {

int AccessFlags(FileAccess access) {
  switch (access) {
    case FileAccess::Read: return O_RDONLY;
    case FileAccess::Write: return O_WRONLY;
    case FileAccess::ReadWrite: return O_RDWR;
  }
  return O_RDONLY;
}

// F_RDLCK, F_WRLCK, or F_UNLCK for no lock.
short LockFor(FileSharing sharing) {
  switch (sharing) {
    case FileSharing::DenyWrite: return F_RDLCK;
    case FileSharing::DenyAll:
    case FileSharing::DenyRead: return F_WRLCK;
    case FileSharing::Compatibility:
    case FileSharing::DenyNone: return F_UNLCK;
  }
  return F_UNLCK;
}

bool LockWholeFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far the file grows
  int result;
  do {
    result = fcntl(fd, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

int OpenDescriptor(const std::string& host, int flags) {
  int fd;
  do {
    fd = open(host.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// "what: the system's reason" for errno.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string WhyOpenFails(std::string_view dosPath, FileAccess access, FileSharing sharing) {
  const std::string host = HostPath(dosPath);
  struct stat info;
  if (stat(host.c_str(), &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (access != FileAccess::Write && faccessat(AT_FDCWD, host.c_str(), R_OK, AT_EACCESS) != 0) {
    return Reason("not readable");
  }
  if (access != FileAccess::Read && faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0) {
    return Reason("not writable");
  }
  const int fd = OpenDescriptor(host, AccessFlags(access));
  if (fd < 0) return std::strerror(errno);
  // Another open's lock that this one's sharing mode cannot live with.
  struct flock lock {};
  lock.l_type = LockFor(sharing);
  lock.l_whence = SEEK_SET;
  const bool locked = lock.l_type != F_UNLCK && fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  return locked ? "in use by another program" : "could not be opened";
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), hostName_(std::move(other.hostName_)), access_(other.access_) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    TryClose();
    fd_ = std::exchange(other.fd_, -1);
    hostName_ = std::move(other.hostName_);
    access_ = other.access_;
  }
  return *this;
}

DosFile::~DosFile() { TryClose(); }

std::optional<DosFile> DosFile::Open(std::string_view dosPath, FileAccess access, FileSharing sharing,
                                     FileCreation creation) {
  std::string host = HostPath(dosPath);
  const int create = creation == FileCreation::OpenExisting ? 0 : O_CREAT;
  short lock = LockFor(sharing);
  int fd = -1;
  // A lock the access mode cannot hold: try a read/write descriptor first.
  const bool needsBoth = (lock == F_WRLCK && access == FileAccess::Read) ||
                         (lock == F_RDLCK && access == FileAccess::Write);
  if (needsBoth) fd = OpenDescriptor(host, O_RDWR | create);
  if (fd < 0) {
    fd = OpenDescriptor(host, AccessFlags(access) | create);
    if (fd < 0) return std::nullopt;
    if (needsBoth) lock = access == FileAccess::Read ? F_RDLCK : F_WRLCK;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || (lock != F_UNLCK && !LockWholeFile(fd, lock))) {
    close(fd);
    return std::nullopt;
  }
  // Emptied only now: a file another open holds locked is left as it was.
  if (creation == FileCreation::CreateOrEmpty && ftruncate(fd, 0) != 0) {
    close(fd);
    return std::nullopt;
  }
  return DosFile(fd, std::move(host), access);
}

int DosFile::OpenFd(Where where) const {
  if (fd_ < 0) RunTimeError(kFileNotOpen, where);
  return fd_;
}

std::size_t DosFile::Read(std::span<std::uint8_t> into, Where where) {
  const int fd = OpenFd(where);
  if (access_ == FileAccess::Write) RunTimeError(kFileAccessDenied, where);
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t n = read(fd, into.data() + done, into.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RunTimeError(kDiskReadError, where);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void DosFile::ReadExact(std::span<std::uint8_t> into, Where where) {
  if (Read(into, where) != into.size()) RunTimeError(kDiskReadError, where);
}

void DosFile::Write(std::span<const std::uint8_t> bytes, Where where) {
  const int fd = OpenFd(where);
  if (access_ == FileAccess::Read) RunTimeError(kFileAccessDenied, where);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RunTimeError(kDiskWriteError, where);  // 0 only when the disk is full
    done += static_cast<std::size_t>(n);
  }
}

void DosFile::Seek(std::uint64_t offset, Where where) {
  const int fd = OpenFd(where);
  if (offset > static_cast<std::uint64_t>(LLONG_MAX) || lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    RunTimeError(kSeekError, where);
  }
}

std::uint64_t DosFile::Position(Where where) {
  const off_t position = lseek(OpenFd(where), 0, SEEK_CUR);
  if (position < 0) RunTimeError(kSeekError, where);
  return static_cast<std::uint64_t>(position);
}

std::uint64_t DosFile::Size(Where where) {
  struct stat info;
  if (fstat(OpenFd(where), &info) != 0) RunTimeError(kDiskReadError, where);
  return static_cast<std::uint64_t>(info.st_size);
}

void DosFile::Sync(Where where) {
  if (fsync(OpenFd(where)) != 0 && errno != EINVAL) RunTimeError(kDiskWriteError, where);
}

void DosFile::Close(Where where) {
  OpenFd(where);
  // close reports deferred write errors (a full disk on NFS, EIO).
  if (!TryClose()) RunTimeError(kDiskWriteError, where);
}

bool DosFile::TryAppend(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || access_ == FileAccess::Read) return false;
  const int flags = fcntl(fd_, F_GETFL);
  if (flags < 0) return false;
  // O_APPEND only for this write, and the position put back afterwards, so a
  // later Seek + Write works as before.
  const off_t position = lseek(fd_, 0, SEEK_CUR);
  if (!(flags & O_APPEND) && fcntl(fd_, F_SETFL, flags | O_APPEND) != 0) return false;
  ssize_t n;
  do {
    n = write(fd_, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  if (!(flags & O_APPEND)) fcntl(fd_, F_SETFL, flags);
  if (position >= 0) lseek(fd_, position, SEEK_SET);
  return n == static_cast<ssize_t>(bytes.size());
}

bool DosFile::TryClose() {
  if (fd_ < 0) return true;
  // Closing the last descriptor of the open file description releases its lock.
  // close is not retried on EINTR: Linux has released the descriptor already.
  const int result = close(std::exchange(fd_, -1));
  return result == 0 || errno == EINTR;
}

std::optional<std::size_t> DosFile::TryReadAt(std::uint64_t offset, std::span<std::uint8_t> into) {
  if (fd_ < 0 || access_ == FileAccess::Write || offset > static_cast<std::uint64_t>(LLONG_MAX)) return std::nullopt;
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t n = pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::optional<std::uint64_t> DosFile::TrySize() {
  struct stat info;
  if (fd_ < 0 || fstat(fd_, &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool FileExists(std::string_view dosPath) {
  struct stat info;
  return stat(HostPath(dosPath).c_str(), &info) == 0;
}

bool DeleteFile(std::string_view dosPath) { return unlink(HostPath(dosPath).c_str()) == 0; }

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::char_traits<char>::length(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

bool ChangeDirectory(std::string_view dosPath) {
  const std::string host = HostPath(dosPath);
  return !host.empty() && chdir(host.c_str()) == 0;
}

}  // namespace platform
