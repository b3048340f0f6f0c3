#include "credits/line_editor.h"

namespace credits {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kReturn = 13;

}  // namespace

void LineEditor::Begin() { line_.clear(); }

LineEditor::Step LineEditor::Feed(platform::PcKey key) {
  Step step;
  const bool afterEnterCr = afterEnterCr_;
  afterEnterCr_ = false;
  if (key.extended) return step;
  const std::uint8_t ch = key.code;
  if (ch == kReturn || ch == kLineFeed) {
    if (ch == kLineFeed && afterEnterCr) return step;
    afterEnterCr_ = ch == kReturn;
    step.echo = "\r\n";
    step.done = true;
  } else if (ch == kBackspace) {
    if (!line_.empty()) {
      line_.pop_back();
      step.echo = "\b \b";
    }
  } else if (ch >= 0x20 && ch != 0x7F && line_.size() < kMaxLine) {
    line_.push_back(static_cast<char>(ch));
    step.echo.push_back(static_cast<char>(ch));
  }
  return step;
}

}  // namespace credits
