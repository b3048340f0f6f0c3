#include "door/node/page_stat.h"

#include <optional>
#include <span>
#include <string>

#include "door/session/door_session.h"
#include "door/text/date_time.h"
#include "door/text/numbers.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/halt.h"

namespace portix {

namespace {

constexpr char kPageStatName[] = "PageStat.RA";
constexpr std::uint8_t kCtrlZ = 0x1A;
// The DOS error of a file that cannot be created (access denied).
constexpr int kCannotCreate = 5;

// The first line of a text file: up to its CR or LF, or a Ctrl+Z that ends
// the file.
std::string FirstLine(platform::DosFile& file) {
  std::string line;
  std::uint8_t chunk[256];
  for (;;) {
    const std::size_t count = file.Read(chunk);
    if (count == 0) return line;
    for (std::size_t i = 0; i < count; ++i) {
      if (chunk[i] == '\r' || chunk[i] == '\n' || chunk[i] == kCtrlZ) return line;
      if (line.size() < 255) line += static_cast<char>(chunk[i]);
    }
  }
}

// The node's own file, beside the caller's EXITINFO.BBS, when there is one
// (a BBS on several lines may keep one a node); else the system directory's.
std::string PageStatPath() {
  const DoorSession& s = Session();
  const std::size_t cut = s.exitInfoPath.find_last_of("/\\");
  if (cut != std::string::npos) {
    std::string nodeFile = s.exitInfoPath.substr(0, cut + 1) + kPageStatName;
    if (platform::FileExists(nodeFile)) return nodeFile;
  }
  return s.systemDir + kPageStatName;
}

}  // namespace

std::uint8_t ReadPageStat() {
  std::optional<platform::DosFile> file = platform::DosFile::Open(
      PageStatPath(), platform::FileAccess::Read, platform::FileSharing::Compatibility);
  if (!file) return kPageDuringHours;
  const std::string line = FirstLine(*file);
  file->Close();
  const std::optional<std::int32_t> value = ValText(line);
  return value ? static_cast<std::uint8_t>(*value) : kPageDuringHours;
}

void WritePageStat(std::uint8_t state) {
  std::optional<platform::DosFile> file =
      platform::DosFile::Open(PageStatPath(), platform::FileAccess::Write,
                              platform::FileSharing::Compatibility, platform::FileCreation::CreateOrEmpty);
  if (!file) platform::RunTimeError(kCannotCreate);
  const std::string line = IntToText(state) + "\r\n";
  file->Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
  file->Close();
}

bool PagingAllowed() {
  const int day = platform::CurrentClock().Now().dayOfWeek;
  switch (ReadPageStat()) {
    case kPageNever: return false;
    case kPageAlways: return true;
    default: break;
  }
  const std::string start = Session().raConfig.pageStart(day);
  const std::string end = Session().raConfig.pageEnd(day);
  const std::string now = TimeText(false, false);
  if (start < end) return now > start && now < end;
  return now > start || now < end;
}

}  // namespace portix
