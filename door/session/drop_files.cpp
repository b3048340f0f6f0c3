#include "door/session/drop_files.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "door/session/door_session.h"
#include "door/session/startup_failure.h"
#include "door/session/startup_message.h"
#include "door/session/text_lines.h"
#include "door/text/date_time.h"
#include "platform/dos_file.h"
#include "platform/halt.h"

namespace portix {

using platform::DosFile;
using platform::FileAccess;
using platform::FileSharing;

void ReadExitInfo() {
  DoorSession& s = Session();
  if (s.startFromDoor32Sys) return;
  auto file = DosFile::Open(s.exitInfoPath, FileAccess::Read, FileSharing::DenyWrite);
  if (!file) {
    ShowFatalLine("\xFE Error opening EXITINFO.BBS! (READ)");
    NoteFileFailure("EXITINFO.BBS", s.exitInfoPath, FileAccess::Read, FileSharing::DenyWrite);
    platform::Halt(0);
  }
  // A short file fills only the start of the record; the rest keeps what it held.
  std::array<std::uint8_t, ExitInfo::kSize> bytes{};
  std::size_t count = file->Read(bytes);
  std::copy_n(bytes.begin(), count, s.exitInfo.Bytes().begin());
  file->Close();
  if (s.exitInfo.timeLimit() == 0) s.exitInfo.setTimeLimit(1);
  s.ansi = (s.exitInfo.attribute() & 0x08) != 0;
  s.avatar = (s.exitInfo.attribute2() & 0x02) != 0;
  s.exitInfoLoaded = true;
}

void WriteExitInfo() {
  DoorSession& s = Session();
  if (s.startFromDoor32Sys) return;
  if (!s.exitInfoLoaded) platform::Halt(0);
  auto file = DosFile::Open(s.exitInfoPath, FileAccess::ReadWrite, FileSharing::DenyAll);
  if (!file) {
    ShowFatalLine("Error while opening: " + s.exitInfoPath + " (Write)");
    ShowFatalLine("Please check this out and run again.");
    std::cout << "\a\a\a";
    std::cout.flush();
    platform::Halt(0);
  }
  s.exitInfo.setWriteTime(TimeText(false, false));
  // One write of the whole record at offset 0, then to the disk, so that a crash
  // never leaves half a record for the BBS to read.
  file->Seek(0);
  file->Write(s.exitInfo.Bytes());
  file->Sync();
  file->Close();
  s.exitInfoWritten = true;
}

void ReadDorInfo() {
  DoorSession& s = Session();
  std::string path = (s.raConfig.multiLine() ? s.startDir : s.systemDir) + "DorInfo1.Def";
  auto file = DosFile::Open(path, FileAccess::Read, FileSharing::Compatibility);
  if (!file) return;
  // Lines of at most 80 characters; missing lines are empty.
  std::vector<std::string> lines = ReadFirstTextLines(*file, 4, 80);
  lines.resize(4);
  // The port digit is the fourth character of line 4 ("COM2"); a shorter line
  // names no port.
  const std::string& portLine = lines[3];
  s.comPort = portLine.size() >= 4 ? static_cast<std::uint8_t>(portLine[3] - '0') : 0;
  s.dorInfoRead = true;
  file->Close();
}

void FindUserOnRecord() {
  DoorSession& s = Session();
  auto file = DosFile::Open(s.systemDir + "UserOn.BBS", FileAccess::Read, FileSharing::DenyNone);
  if (!file) return;
  const std::string caller = s.exitInfo.userName();
  UserOnRecord record;
  // The table belongs to the BBS and every node: a record that cannot be read
  // (an I/O error, a short last record) ends the search, not the door.
  for (std::int32_t index = 0;; ++index) {
    const std::uint64_t at = static_cast<std::uint64_t>(index) * UserOnRecord::kSize;
    if (file->TryReadAt(at, record.Bytes()) != UserOnRecord::kSize) break;
    if (record.name() == caller) {
      s.userOn = record;
      s.nodeNumber = record.line();
      s.userOnIndex = index;
      s.userOnFound = true;
    }
  }
  file->TryClose();
}

void WriteUserOnRecord() {
  DoorSession& s = Session();
  s.userOn.setName(s.exitInfo.userName());
  s.userOn.setHandle(s.exitInfo.handle());
  s.userOn.setCity(s.exitInfo.location());
  // Without the caller's own record there is no record the door may claim: every
  // other record belongs to a caller on another node.
  if (!s.userOnFound) return;
  auto file = DosFile::Open(s.systemDir + "UserOn.BBS", FileAccess::ReadWrite, FileSharing::DenyNone);
  if (!file) return;
  file->Seek(static_cast<std::uint64_t>(s.userOnIndex) * UserOnRecord::kSize);
  file->Write(s.userOn.Bytes());
  file->Close();
}

}  // namespace portix
