#include "door/kit/charset_detection.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "door/output/caller_charset.h"
#include "door/output/caller_port.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "platform/wait.h"

namespace portix {

namespace {

constexpr std::uint8_t kEsc = 27;
// ESC [ 999 ; 999 R and then some: a longer one is no report.
constexpr std::size_t kLongestReport = 12;

enum class CharsetSetting { kCp437, kUtf8, kAuto };

std::optional<CharsetSetting> ParseCharsetSetting(std::string_view text) {
  std::string lower;
  for (char ch : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower.empty() || lower == "cp437") return CharsetSetting::kCp437;
  if (lower == "utf8" || lower == "utf-8") return CharsetSetting::kUtf8;
  if (lower == "auto") return CharsetSetting::kAuto;
  return std::nullopt;
}

CharsetSetting SettingFromEnvironment() {
  const char* value = std::getenv("PORTIX_CHARSET");
  if (value == nullptr) return CharsetSetting::kCp437;
  if (auto setting = ParseCharsetSetting(value)) return *setting;
  WriteLog("PORTIX_CHARSET " + std::string(value) + ": not cp437, utf8 or auto; not used.");
  return CharsetSetting::kCp437;
}

// "row;column" of a whole report.
std::optional<std::pair<int, int>> Position(std::string_view numbers) {
  const std::size_t semicolon = numbers.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  int row = 0;
  int column = 0;
  const std::string_view rowText = numbers.substr(0, semicolon);
  const std::string_view columnText = numbers.substr(semicolon + 1);
  const auto rowRead = std::from_chars(rowText.data(), rowText.data() + rowText.size(), row);
  const auto columnRead = std::from_chars(columnText.data(), columnText.data() + columnText.size(), column);
  if (rowText.empty() || columnText.empty() || rowRead.ptr != rowText.data() + rowText.size() ||
      columnRead.ptr != columnText.data() + columnText.size()) {
    return std::nullopt;
  }
  return std::pair{row, column};
}

// Asks the terminal and reads its answers; the keys typed meanwhile go back
// in front of the line's input. True for a UTF-8 terminal; empty when it did
// not answer.
std::optional<bool> AskTerminal() {
  SendText(kCharsetQuestion);
  PushOutput();
  CursorReportReader reader;
  const std::int64_t deadline = platform::SystemMonotonicMs() + kCharsetAnswerMs;
  // Keys enough to fill what can be put back end the wait; the rest of them
  // stays in the line.
  while (reader.Reports() < 2 && reader.KeyBytes() + kLongestReport < kPutBackRoom) {
    const std::int64_t left = deadline - platform::SystemMonotonicMs();
    if (left <= 0) break;
    if (CharReceived()) {
      reader.Feed(ReceiveChar());
      continue;
    }
    if (!CarrierPresent()) break;
    const int fds[] = {PortInputFd()};
    platform::WaitReadable(fds, static_cast<int>(left));
  }
  PutBackReceived(reader.TakeKeys());
  if (reader.Reports() < 2) return std::nullopt;
  const auto [rowBefore, columnBefore] = reader.Report(0);
  const auto [rowAfter, columnAfter] = reader.Report(1);
  return rowAfter == rowBefore && columnAfter == columnBefore + 1;
}

}  // namespace

void CursorReportReader::Feed(std::uint8_t byte) {
  if (partial_.empty()) {
    if (byte == kEsc) {
      partial_ += static_cast<char>(byte);
    } else {
      keys_ += static_cast<char>(byte);
    }
    return;
  }
  if (partial_.size() == 1) {
    if (byte == '[') {
      partial_ += '[';
      return;
    }
  } else if ((std::isdigit(byte) || byte == ';') && partial_.size() < kLongestReport) {
    partial_ += static_cast<char>(byte);
    return;
  } else if (byte == 'R') {
    if (auto position = Position(std::string_view(partial_).substr(2))) {
      if (reports_ < 2) positions_[reports_++] = *position;
      partial_.clear();
      return;
    }
  }
  // No report after all: what was collected is keys, and the byte is read
  // again for itself (an ESC may start a report).
  Abandon();
  Feed(byte);
}

void CursorReportReader::Abandon() {
  keys_ += partial_;
  partial_.clear();
}

std::string CursorReportReader::TakeKeys() {
  Abandon();
  std::string keys = std::move(keys_);
  keys_.clear();
  return keys;
}

void ChooseCallerCharset() {
  const DoorSession& s = Session();
  if (s.localMode || PortInputFd() < 0) return;
  switch (SettingFromEnvironment()) {
    case CharsetSetting::kCp437:
      SetCallerCharset(CallerCharset::kCp437);
      return;
    case CharsetSetting::kUtf8:
      SetCallerCharset(CallerCharset::kUtf8);
      return;
    case CharsetSetting::kAuto:
      break;
  }
  SetCallerCharset(CallerCharset::kCp437);
  if (s.avatar) {
    WriteLog("Caller's terminal: code page 437 (AVATAR).");
    return;
  }
  if (!s.ansi) {
    WriteLog("Caller's terminal: code page 437 (no ANSI).");
    return;
  }
  const std::optional<bool> utf8 = AskTerminal();
  if (utf8 && *utf8) {
    SetCallerCharset(CallerCharset::kUtf8);
    WriteLog("Caller's terminal: UTF-8.");
  } else {
    WriteLog(utf8 ? "Caller's terminal: code page 437." : "Caller's terminal: code page 437 (no answer).");
  }
}

}  // namespace portix
