#include "door/session/door32_sys.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "door/session/door_session.h"
#include "door/session/text_lines.h"
#include "door/text/blanks.h"
#include "door/text/numbers.h"
#include "platform/dos_file.h"
#include "platform/inherited_descriptor.h"

namespace portix {

namespace {

constexpr std::int32_t kMaxNumber = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kShownMax = 40;

// A value as an error text shows it: cut short, control characters as "?",
// so that a damaged file cannot reshape the screen it is reported on.
std::string Shown(std::string_view value) {
  std::string shown(value.substr(0, kShownMax));
  for (char& ch : shown) {
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = '?';
  }
  return "\"" + shown + (value.size() > kShownMax ? "...\"" : "\"");
}

// Checks the lines in order; the first line that fails is the error.
class LineChecker {
 public:
  LineChecker(const std::vector<std::string>& lines, std::string file) : lines_(lines), file_(std::move(file)) {}

  // Line n (1-based) without its surrounding blanks.
  std::string Text(std::size_t n) const { return StripBlanks(lines_[n - 1]); }

  // Line n as a number from low to high; problem says what it must be when
  // it is not one.
  std::optional<std::int32_t> Number(std::size_t n, std::string_view meaning, std::int32_t low, std::int32_t high,
                                     std::string problem = "") {
    if (failed()) return std::nullopt;
    const std::string text = Text(n);
    const std::optional<std::int32_t> value = ValText(text);
    if (value && *value >= low && *value <= high) return value;
    if (problem.empty()) problem = "is not a number from " + IntToText(low) + " to " + IntToText(high);
    Fail(n, meaning, Shown(text) + " " + problem);
    return std::nullopt;
  }

  void Fail(std::size_t n, std::string_view meaning, const std::string& problem) {
    if (failed()) return;
    error_ = "DOOR32.SYS " + file_ + ", line " + IntToText(static_cast<std::int32_t>(n)) + " (" +
             std::string(meaning) + "): " + problem;
  }

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const std::vector<std::string>& lines_;
  std::string file_;
  std::string error_;
};

Door32Read Failure(std::string error) { return Door32Read{std::nullopt, std::move(error)}; }

}  // namespace

Door32Read ReadDoor32Sys(std::string_view path) {
  const std::string file(path);
  auto opened = platform::DosFile::Open(file, platform::FileAccess::Read, platform::FileSharing::DenyWrite);
  if (!opened) return Failure("Cannot open DOOR32.SYS " + file);
  const std::vector<std::string> lines = ReadFirstTextLines(*opened, kDoor32LineCount, kDoor32LineMax);
  opened->Close();
  if (lines.size() < kDoor32LineCount) {
    return Failure("DOOR32.SYS " + file + " has " + IntToText(static_cast<std::int32_t>(lines.size())) +
                   " lines, not " + IntToText(static_cast<std::int32_t>(kDoor32LineCount)));
  }

  LineChecker check(lines, file);
  Door32Sys door32;
  if (auto type = check.Number(1, "line type", 0, 2, "is not 0 (local), 1 (serial) or 2 (telnet)")) {
    door32.line = static_cast<Door32Line>(*type);
  }
  const bool inherited = door32.line != Door32Line::Local;
  // The local line has no descriptor; whatever number stands there is not used.
  if (auto fd = check.Number(2, "descriptor", inherited ? 0 : std::numeric_limits<std::int32_t>::min(), kMaxNumber,
                             "is not a descriptor number")) {
    door32.descriptor = *fd;
    if (inherited && !platform::DescriptorIsOpen(*fd)) {
      check.Fail(2, "descriptor", Shown(check.Text(2)) + " is not open");
    } else if (inherited && !platform::DescriptorIsLine(*fd)) {
      check.Fail(2, "descriptor", Shown(check.Text(2)) + " is not a socket or terminal");
    }
  }
  if (auto speed = check.Number(3, "connect speed", 0, kMaxNumber)) door32.speed = static_cast<std::uint32_t>(*speed);
  door32.bbsName = check.Text(4);
  if (auto record = check.Number(5, "user record", 0, std::numeric_limits<std::int16_t>::max())) {
    door32.userRecord = static_cast<std::int16_t>(*record);
  }
  door32.realName = check.Text(6);
  if (door32.realName.empty()) check.Fail(6, "caller's name", "is empty");
  door32.alias = check.Text(7);
  if (auto security = check.Number(8, "security level", 0, 65535)) door32.security = static_cast<std::uint16_t>(*security);
  // More minutes than the record holds are more than a session lasts.
  if (auto minutes = check.Number(9, "minutes left", 0, kMaxNumber)) {
    door32.minutesLeft = static_cast<std::uint16_t>(std::min<std::int32_t>(*minutes, 65535));
  }
  if (auto emulation = check.Number(10, "emulation", 0, 4,
                                    "is not 0 (ASCII), 1 (ANSI), 2 (AVATAR), 3 (RIP) or 4 (maximum graphics)")) {
    door32.emulation = static_cast<Door32Emulation>(*emulation);
  }
  if (auto node = check.Number(11, "node number", 0, 255)) door32.node = static_cast<std::uint8_t>(*node);
  if (check.failed()) return Failure(check.error());
  return Door32Read{door32, ""};
}

void StartSessionFromDoor32Sys(const Door32Sys& file) {
  DoorSession& s = Session();
  ExitInfo& e = s.exitInfo;
  const bool local = file.line == Door32Line::Local;
  // 0 is the record's local session: a caller on a line always has a speed.
  std::uint16_t speed = 0;
  if (!local) speed = file.speed >= 1 && file.speed <= 65535 ? static_cast<std::uint16_t>(file.speed) : 65535;
  e.setBaudRate(speed);
  e.setUserName(file.realName);
  e.setHandle(file.alias);
  e.setSecurity(file.security);
  e.setTimeLimit(file.minutesLeft == 0 ? 1 : file.minutesLeft);
  e.setUserRecord(file.userRecord);
  // RIP and maximum-graphics terminals take ANSI; an AVATAR one need not.
  const Door32Emulation emulation = file.emulation;
  const bool ansi = emulation == Door32Emulation::Ansi || emulation == Door32Emulation::Rip ||
                    emulation == Door32Emulation::MaxGraphics;
  e.setAttribute(ansi ? 0x08 : 0);
  e.setAttribute2(emulation == Door32Emulation::Avatar ? 0x02 : 0);
  e.setRipMode(emulation == Door32Emulation::Rip);
  e.setStatusPage(1);
  s.ansi = ansi;
  s.avatar = emulation == Door32Emulation::Avatar;
  s.exitInfoLoaded = true;
  s.nodeNumber = file.node;
  const std::string fd = IntToText(file.descriptor);
  s.callerLine = file.line == Door32Line::Telnet ? "telnet:" + fd : file.line == Door32Line::Serial ? "fd:" + fd : "";
  if (!s.configLoaded) s.raConfig.setBbsName(file.bbsName);
}

}  // namespace portix
