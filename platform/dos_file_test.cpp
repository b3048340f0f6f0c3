#include "platform/dos_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/halt.h"
#include "platform/unprivileged_testing.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class DosFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dos_file_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    path = (dir / "Record.DAT").string();
    std::ofstream(path) << "0123456789";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Contents() const {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path dir;
  std::string path;
};

TEST_F(DosFileTest, SharingModesOfTwoOpens) {
  using A = FileAccess;
  using S = FileSharing;
  struct Case {
    A firstAccess;
    S firstSharing;
    A secondAccess;
    S secondSharing;
    bool secondOpens;
  } cases[] = {
      {A::Read, S::DenyWrite, A::Read, S::DenyWrite, true},        // two readers of a config
      {A::ReadWrite, S::DenyAll, A::Read, S::DenyWrite, false},    // a record being written
      {A::Read, S::DenyWrite, A::ReadWrite, S::DenyAll, false},
      {A::ReadWrite, S::DenyAll, A::ReadWrite, S::DenyAll, false},
      {A::ReadWrite, S::DenyNone, A::ReadWrite, S::DenyAll, true},  // no lock: no conflict
      {A::ReadWrite, S::DenyAll, A::ReadWrite, S::DenyNone, true},
      {A::ReadWrite, S::Compatibility, A::ReadWrite, S::DenyAll, true},
      {A::Read, S::DenyAll, A::Read, S::DenyWrite, false},   // exclusive through a read/write descriptor
      {A::Write, S::DenyWrite, A::Read, S::DenyWrite, true},  // shared through a read/write descriptor
      {A::ReadWrite, S::DenyRead, A::Read, S::DenyWrite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    auto first = DosFile::Open(path, c.firstAccess, c.firstSharing);
    ASSERT_TRUE(first);
    auto second = DosFile::Open(path, c.secondAccess, c.secondSharing);
    EXPECT_EQ(second.has_value(), c.secondOpens);
    if (!c.secondOpens) {
      first->Close();  // closing releases the lock at once
      EXPECT_TRUE(DosFile::Open(path, c.secondAccess, c.secondSharing));
    }
  }
}

TEST_F(DosFileTest, MovedFileKeepsItsLock) {
  auto first = DosFile::Open(path, FileAccess::ReadWrite, FileSharing::DenyAll);
  ASSERT_TRUE(first);
  DosFile moved = std::move(*first);
  first.reset();
  EXPECT_FALSE(DosFile::Open(path, FileAccess::Read, FileSharing::DenyWrite));
  moved.Close();
  EXPECT_TRUE(DosFile::Open(path, FileAccess::Read, FileSharing::DenyWrite));
}

TEST_F(DosFileTest, ReadOnlyFileWithDenyAllFallsBackToSharedLock) {
  chmod(path.c_str(), 0444);
  RunAsUnprivilegedUser({dir, path}, [this] {
    auto reader = DosFile::Open(path, FileAccess::Read, FileSharing::DenyAll);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(DosFile::Open(path, FileAccess::Read, FileSharing::DenyWrite));
    EXPECT_FALSE(DosFile::Open(path, FileAccess::Write, FileSharing::DenyAll));
  });
}

// Each way an open fails, said as a sysop can act on it; the permission cases
// as an unprivileged user, for whom the permissions count.
TEST_F(DosFileTest, WhyAnOpenFails) {
  const std::string readOnly = (dir / "ReadOnly.DAT").string();
  const std::string writeOnly = (dir / "WriteOnly.DAT").string();
  std::ofstream(readOnly) << "x";
  std::ofstream(writeOnly) << "x";
  chmod(readOnly.c_str(), 0444);
  chmod(writeOnly.c_str(), 0222);
  const std::string held = (dir / "Held.DAT").string();
  std::ofstream(held) << "x";
  RunAsUnprivilegedUser({dir, readOnly, writeOnly, held}, [&] {
    auto holder = DosFile::Open(held, FileAccess::ReadWrite, FileSharing::DenyAll);
    ASSERT_TRUE(holder);
    using A = FileAccess;
    using S = FileSharing;
    const struct {
      std::string path;
      A access;
      S sharing;
      std::string why;
    } cases[] = {
        {(dir / "missing").string(), A::Read, S::DenyWrite, "No such file or directory"},
        {(dir / "missing/deeper").string(), A::Read, S::DenyWrite, "No such file or directory"},
        {readOnly, A::ReadWrite, S::Compatibility, "not writable: Permission denied"},
        {readOnly, A::Write, S::DenyNone, "not writable: Permission denied"},
        {writeOnly, A::Read, S::DenyWrite, "not readable: Permission denied"},
        {dir.string(), A::Read, S::DenyWrite, "a directory"},
        {held, A::Read, S::DenyWrite, "in use by another program"},
        {held, A::ReadWrite, S::DenyAll, "in use by another program"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      EXPECT_FALSE(DosFile::Open(c.path, c.access, c.sharing));
      EXPECT_EQ(WhyOpenFails(c.path, c.access, c.sharing), c.why);
    }
  });
}

TEST_F(DosFileTest, OpenAndCreate) {
  EXPECT_FALSE(DosFile::Open((dir / "missing").string(), FileAccess::Read, FileSharing::DenyNone));
  EXPECT_FALSE(DosFile::Open(dir.string(), FileAccess::Read, FileSharing::DenyNone));  // a directory
  auto existing = DosFile::Open(dir.string() + "\\RECORD.dat", FileAccess::ReadWrite, FileSharing::DenyNone,
                                FileCreation::CreateIfMissing);
  ASSERT_TRUE(existing);
  EXPECT_EQ(existing->HostName(), path);
  EXPECT_EQ(existing->Size(), 10u);  // not truncated
  auto created = DosFile::Open(dir.string() + "\\New.LOG", FileAccess::Write, FileSharing::DenyNone,
                               FileCreation::CreateIfMissing);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->Size(), 0u);
  EXPECT_TRUE(FileExists(dir.string() + "\\NEW.log"));
}

TEST_F(DosFileTest, CreateOrEmptyEmptiesOnlyWhatItCouldLock) {
  {
    auto holder = DosFile::Open(path, FileAccess::Read, FileSharing::DenyWrite);
    ASSERT_TRUE(holder);
    EXPECT_FALSE(DosFile::Open(path, FileAccess::Write, FileSharing::DenyAll, FileCreation::CreateOrEmpty));
    EXPECT_EQ(Contents(), "0123456789");  // another node's reader keeps its record
  }
  auto rewritten = DosFile::Open(dir.string() + "\\RECORD.dat", FileAccess::Write, FileSharing::DenyAll,
                                 FileCreation::CreateOrEmpty);
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->HostName(), path);  // the existing name, matched case-blind
  rewritten->Write(Bytes("ab"));
  rewritten->Close();
  EXPECT_EQ(Contents(), "ab");
  auto created = DosFile::Open(dir.string() + "\\Fresh.TXT", FileAccess::Write, FileSharing::Compatibility,
                               FileCreation::CreateOrEmpty);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->Size(), 0u);
}

TEST_F(DosFileTest, ReadWriteSeek) {
  auto file = DosFile::Open(path, FileAccess::ReadWrite, FileSharing::DenyAll);
  ASSERT_TRUE(file);
  std::uint8_t buffer[4];
  EXPECT_EQ(file->Read(buffer), 4u);
  EXPECT_EQ(std::string(buffer, buffer + 4), "0123");
  file->Seek(8);
  EXPECT_EQ(file->Read(buffer), 2u);  // less only at the end
  EXPECT_EQ(file->Position(), 10u);
  file->Seek(2);
  file->Write(Bytes("ab"));
  EXPECT_EQ(file->Position(), 4u);
  file->Seek(12);
  file->Write(Bytes("z"));
  file->Sync();
  EXPECT_EQ(file->Size(), 13u);
  file->Close();
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(Contents(), std::string("01ab456789\0\0z", 13));
}

TEST_F(DosFileTest, TryReadAtReportsErrorsInsteadOfEndingTheProgram) {
  auto file = DosFile::Open(path, FileAccess::Read, FileSharing::DenyWrite);
  ASSERT_TRUE(file);
  std::uint8_t buffer[4];
  EXPECT_EQ(file->TryReadAt(7, buffer), 3u);  // short only at the end
  EXPECT_EQ(std::string(buffer, buffer + 3), "789");
  EXPECT_EQ(file->Position(), 0u);
  EXPECT_EQ(file->TrySize(), 10u);
  // Reading this file at offset 0 fails although it opened.
  auto failing = DosFile::Open("/proc/self/mem", FileAccess::Read, FileSharing::Compatibility);
  ASSERT_TRUE(failing);
  EXPECT_FALSE(failing->TryReadAt(0, buffer));
}

TEST_F(DosFileTest, TryAppendWritesAtEndAndKeepsPosition) {
  auto writer = DosFile::Open(path, FileAccess::ReadWrite, FileSharing::DenyNone);
  auto other = DosFile::Open(path, FileAccess::Write, FileSharing::DenyNone);
  ASSERT_TRUE(writer && other);
  writer->Seek(1);
  EXPECT_TRUE(writer->TryAppend(Bytes("first\n")));
  EXPECT_TRUE(other->TryAppend(Bytes("second\n")));  // at the end, not at its own position 0
  EXPECT_TRUE(writer->TryAppend(Bytes("third\n")));
  writer->Write(Bytes("X"));  // still at position 1
  EXPECT_TRUE(writer->TryClose());
  EXPECT_EQ(Contents(), "0X23456789first\nsecond\nthird\n");
  auto reader = DosFile::Open(path, FileAccess::Read, FileSharing::DenyNone);
  EXPECT_FALSE(reader->TryAppend(Bytes("no")));
}

TEST_F(DosFileTest, FilesAndDirectories) {
  EXPECT_TRUE(FileExists(dir.string() + "/record.dat"));
  EXPECT_TRUE(DeleteFile(dir.string() + "/RECORD.DAT"));
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(DeleteFile(path));
  const std::string saved = CurrentDirectory();
  fs::create_directories(dir / "Sub");
  EXPECT_TRUE(ChangeDirectory(dir.string() + "\\SUB\\"));
  EXPECT_EQ(CurrentDirectory(), fs::canonical(dir / "Sub").string());
  EXPECT_FALSE(ChangeDirectory(dir.string() + "\\nowhere"));
  EXPECT_TRUE(ChangeDirectory(saved));
  EXPECT_EQ(CurrentDirectory(), saved);
}

// The text Halt prints for a run-time error, with this file's segment and a line.
std::string ErrorText(int code, int line) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %d at %04X:%04X\\.", code,
                AddressOf(std::source_location::current()).segment, line);
  return text;
}

// Each failing call, and its line just below the function (the error's offset).
void ReadPastEnd(const std::string& path) {
  auto file = DosFile::Open(path, FileAccess::Read, FileSharing::DenyNone);
  std::uint8_t record[11];
  file->ReadExact(record);  // one byte short
}
constexpr int kReadPastEndLine = __LINE__ - 2;

void WriteToFullDisk() {
  auto file = DosFile::Open("/dev/full", FileAccess::Write, FileSharing::DenyNone);
  file->Write(Bytes("x"));
}
constexpr int kWriteToFullDiskLine = __LINE__ - 2;

void WriteToReadOnlyOpen(const std::string& path) {
  auto file = DosFile::Open(path, FileAccess::Read, FileSharing::DenyAll);
  file->Write(Bytes("x"));  // the descriptor could, the access mode does not
}
constexpr int kWriteToReadOnlyOpenLine = __LINE__ - 2;

void SizeOfClosedFile() {
  DosFile closed;
  closed.Size();
}
constexpr int kSizeOfClosedFileLine = __LINE__ - 2;

TEST_F(DosFileTest, IoErrorsAreRunTimeErrorsAtTheCaller) {
  EXPECT_EXIT(ReadPastEnd(path), testing::ExitedWithCode(kDiskReadError),
              ErrorText(kDiskReadError, kReadPastEndLine));
  EXPECT_EXIT(WriteToFullDisk(), testing::ExitedWithCode(kDiskWriteError),
              ErrorText(kDiskWriteError, kWriteToFullDiskLine));
  EXPECT_EXIT(WriteToReadOnlyOpen(path), testing::ExitedWithCode(kFileAccessDenied),
              ErrorText(kFileAccessDenied, kWriteToReadOnlyOpenLine));
  EXPECT_EXIT(SizeOfClosedFile(), testing::ExitedWithCode(kFileNotOpen),
              ErrorText(kFileNotOpen, kSizeOfClosedFileLine));
}

}  // namespace
}  // namespace platform
