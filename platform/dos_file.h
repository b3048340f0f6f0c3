#pragma once
// Files opened the DOS way: an access mode and a sharing mode.
//
// Sharing modes become advisory open-file-description locks (fcntl F_OFD_SETLK)
// on the whole file, taken without waiting: DenyWrite takes a shared lock,
// DenyAll and DenyRead an exclusive lock, DenyNone and Compatibility none. A lock
// that cannot be had makes the open fail, as DOS does with SHARE loaded, so two
// nodes never read a half-written record. Opens without a lock are not stopped by
// locks (only lock takers exclude each other).
//
// A shared lock needs a descriptor open for reading, an exclusive one a
// descriptor open for writing. Read with DenyAll and Write with DenyWrite
// therefore open the descriptor read/write when the file's permissions allow;
// otherwise Read + DenyAll takes the shared lock (the strongest its descriptor
// can hold) and Write + DenyWrite the exclusive one (the only one it can hold).
// The access asked for is still what counts: Read on a file opened for Write
// (and the reverse) is run-time error 5, whatever the descriptor allows.
//
// Once a file is open, an I/O error is not something the caller can work around:
// Read, Write, Seek, Size, Sync and Close end the program through RunTimeError
// (platform/halt.h) with the DOS run-time error code and the caller's source
// location. The Try* variants report failure instead, for callers that must go on
// (the BBS log).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

enum class FileAccess { Read, Write, ReadWrite };
enum class FileSharing { Compatibility, DenyAll, DenyWrite, DenyRead, DenyNone };

// What Open does when the file does not exist.
enum class FileCreation {
  OpenExisting,     // fail
  CreateIfMissing,  // create it empty (never truncates an existing file)
  CreateOrEmpty,    // create it, or empty an existing one once its lock is held
                    // (a DOS Rewrite)
};

using Where = std::source_location;

// Run-time error codes, numbered as the DOS run time numbered them.
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kSeekError = 105;
inline constexpr int kFileAccessDenied = 5;  // read of a write-only open and the reverse
inline constexpr int kPathNotFound = 3;      // a directory that cannot be entered

class DosFile {
 public:
  DosFile() = default;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();  // closes without error reporting

  // Opens dosPath (through HostPath). Empty result when the file cannot be
  // opened with that access, or its sharing lock is held by another open.
  static std::optional<DosFile> Open(std::string_view dosPath, FileAccess access,
                                     FileSharing sharing,
                                     FileCreation creation = FileCreation::OpenExisting);

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& HostName() const { return hostName_; }

  // Reads up to into.size() bytes at the current position; returns the count
  // read, less only at the end of the file.
  std::size_t Read(std::span<std::uint8_t> into, Where where = Where::current());
  // Reads exactly into.size() bytes; a short read is run-time error 100.
  void ReadExact(std::span<std::uint8_t> into, Where where = Where::current());
  void Write(std::span<const std::uint8_t> bytes, Where where = Where::current());
  void Seek(std::uint64_t offset, Where where = Where::current());
  std::uint64_t Position(Where where = Where::current());
  std::uint64_t Size(Where where = Where::current());
  // Flushes the file's data to the disk (fsync).
  void Sync(Where where = Where::current());
  void Close(Where where = Where::current());

  // Appends bytes in one write(2) at the end of the file (O_APPEND semantics, so
  // lines of several writers never interleave). False on any failure.
  bool TryAppend(std::span<const std::uint8_t> bytes);
  // Closes; false when close reported an error.
  bool TryClose();
  // Reads up to into.size() bytes at offset without moving the file position;
  // the count read, or empty on an I/O error.
  std::optional<std::size_t> TryReadAt(std::uint64_t offset, std::span<std::uint8_t> into);
  // The file's size, or empty on an I/O error.
  std::optional<std::uint64_t> TrySize();

 private:
  DosFile(int fd, std::string hostName, FileAccess access)
      : fd_(fd), hostName_(std::move(hostName)), access_(access) {}
  int OpenFd(Where where) const;
  int fd_ = -1;
  std::string hostName_;
  FileAccess access_ = FileAccess::Read;
};

// Why Open(dosPath, access, sharing) gives no file, said for a sysop: the
// system's reason for a file that is not there ("No such file or directory"),
// "not readable: ..." or "not writable: ..." for one this user may not open
// so, "a directory", or "in use by another program" for a sharing lock held
// elsewhere. Looked at again after the failed open, so a file that changed
// meanwhile may be reported as it is now.
std::string WhyOpenFails(std::string_view dosPath, FileAccess access, FileSharing sharing);

// True when a file of that name exists (any attributes), after HostPath.
bool FileExists(std::string_view dosPath);

// Deletes a file; false when it did not exist or could not be removed.
bool DeleteFile(std::string_view dosPath);

// The current directory in DOS form as the kit sees it (the host path; no
// trailing "/" except for the root).
std::string CurrentDirectory();
bool ChangeDirectory(std::string_view dosPath);

}  // namespace platform
