#include "door/session/door_log.h"

#include <cstdlib>
#include <span>
#include <string>

#include "door/session/door_session.h"
#include "door/text/case.h"
#include "door/text/date_time.h"
#include "door/text/numbers.h"
#include "door/text/padding.h"
#include "door/text/pstring.h"
#include "platform/dos_file.h"

namespace portix {

namespace {

std::string HexWord(std::uint16_t value) {
  return ByteToHex(static_cast<std::uint8_t>(value >> 8)) + ByteToHex(static_cast<std::uint8_t>(value));
}

std::string LogLine(std::string_view text) {
  const DoorSession& s = Session();
  const bool shortLines = s.raConfig.shortLogLines();
  std::string line = "> ";
  if (!shortLines) line += FormatDate(DateText(), 4).substr(0, 6) + ' ';
  line += TimeText(true, false) + ' ';
  line += shortLines ? std::string(" ") : "RA" + PadLeft(IntToText(s.nodeNumber), 2, '0') + ' ';
  line += TextView(text);
  line += "\r\n";
  return line;
}

}  // namespace

std::string LogFileName() {
  const DoorSession& s = Session();
  // Names are matched case-blind, as on DOS, so an existing log is found however
  // it is spelled; a new one is created as the BBS spells it, so the BBS and the
  // door never keep two logs.
  std::string name = s.defaultLogFileName.empty() ? s.raConfig.logFileName() : s.defaultLogFileName;
  const std::string upper = UpperText(name);
  if (const std::size_t at = upper.find("*N"); at != std::string::npos) {
    name.replace(at, 2, IntToText(s.nodeNumber));
  }
  return name;
}

std::string DefaultLogFileName(std::string_view homeDir) {
  const char* setting = std::getenv("PORTIX_LOG");
  if (setting != nullptr && *setting != '\0') return setting;
  return std::string(homeDir) + "PORTIX.LOG";
}

int WriteLog(std::string_view text) {
  // CreateIfMissing never truncates, so a log another node is writing keeps
  // its lines; the whole line goes in one append so lines never interleave.
  auto file = platform::DosFile::Open(LogFileName(), platform::FileAccess::Write,
                                      platform::FileSharing::DenyNone,
                                      platform::FileCreation::CreateIfMissing);
  if (!file) return kLogAccessDenied;
  const std::string line = LogLine(text);
  const bool written = file->TryAppend(
      std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
  const bool closed = file->TryClose();
  return written && closed ? 0 : kLogWriteError;
}

void ReportRuntimeError(int code, std::uint16_t segment, std::uint16_t offset) {
  WriteLog("Runtime error " + IntToText(code) + " at " + HexWord(segment) + ':' + HexWord(offset) +
           " within door, back to the BBS.");
}

}  // namespace portix
