#include "credits/line_editor.h"

#include <map>

#include "platform/screen_renderer.h"

namespace credits {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kReturn = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kDelete = 127;

// The code page 437 character of a UTF-8 sequence, 0 when the code page lacks it.
std::uint8_t Cp437FromUtf8(const std::string& utf8) {
  static const std::map<std::string, std::uint8_t> table = [] {
    std::map<std::string, std::uint8_t> built;
    for (int ch = 128; ch <= 255; ++ch) built.emplace(platform::Cp437ToUtf8(static_cast<std::uint8_t>(ch)), ch);
    return built;
  }();
  const auto found = table.find(utf8);
  return found == table.end() ? 0 : found->second;
}

std::size_t Utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;  // a stray continuation byte or not UTF-8 at all
}

}  // namespace

void LineEditor::Begin() {
  state_ = State::kPlain;
  line_.clear();
}

void LineEditor::Append(std::uint8_t ch, Step& step) {
  if (line_.size() >= kMaxLine) return;
  line_.push_back(static_cast<char>(ch));
  step.echo.push_back(static_cast<char>(ch));
}

LineEditor::Step LineEditor::Feed(std::uint8_t byte) {
  Step step;
  const bool afterEnterCr = afterEnterCr_;
  afterEnterCr_ = false;
  switch (state_) {
    case State::kEscape:
      state_ = byte == '[' ? State::kControlSequence : byte == 'O' ? State::kSingleShift : State::kPlain;
      return step;
    case State::kControlSequence:
      if (byte >= 0x40 && byte <= 0x7E) state_ = State::kPlain;
      return step;
    case State::kSingleShift:
      state_ = State::kPlain;
      return step;
    case State::kUtf8:
      if ((byte & 0xC0) == 0x80) {
        utf8_.push_back(static_cast<char>(byte));
        if (utf8_.size() == utf8Length_) {
          state_ = State::kPlain;
          if (const std::uint8_t ch = Cp437FromUtf8(utf8_)) Append(ch, step);
        }
        return step;
      }
      state_ = State::kPlain;  // a broken sequence: the new byte starts afresh
      break;
    case State::kPlain:
      break;
  }

  if (byte == kReturn || byte == kLineFeed) {
    if (byte == kLineFeed && afterEnterCr) return step;
    afterEnterCr_ = byte == kReturn;
    step.echo = "\r\n";
    step.done = true;
  } else if (byte == kBackspace || byte == kDelete) {
    if (!line_.empty()) {
      line_.pop_back();
      step.echo = "\b \b";
    }
  } else if (byte == kEsc) {
    state_ = State::kEscape;
  } else if (byte >= 0x20 && byte < 0x7F) {
    Append(byte, step);
  } else if (const std::size_t length = Utf8Length(byte)) {
    utf8_.assign(1, static_cast<char>(byte));
    utf8Length_ = length;
    state_ = State::kUtf8;
  }
  return step;
}

}  // namespace credits
