#include "credits/packed_screen.h"

#include <algorithm>
#include <cstddef>

namespace credits {
namespace {

constexpr std::size_t kLineBytes = 160;  // one 80-cell line of character and attribute bytes

constexpr std::uint8_t kLastForeground = 15;
constexpr std::uint8_t kFirstBackground = 16;
constexpr std::uint8_t kLastBackground = 23;
constexpr std::uint8_t kNextLine = 24;
constexpr std::uint8_t kBlankRun = 25;
constexpr std::uint8_t kCharRun = 26;
constexpr std::uint8_t kToggleBlink = 27;
constexpr std::uint8_t kFirstCharacter = 32;

constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kBlinkBit = 0x80;

class CellWriter {
 public:
  explicit CellWriter(std::span<std::uint8_t> target) : target_(target) {}

  void Put(std::uint8_t ch, int count) {
    for (int i = 0; i < count; ++i) {
      if (cell_ + 1 < target_.size()) {
        target_[cell_] = ch;
        target_[cell_ + 1] = attr_;
      }
      cell_ += 2;
    }
  }
  void NextLine() {
    lineStart_ += kLineBytes;
    cell_ = lineStart_;
  }
  void SetForeground(std::uint8_t colour) { attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | colour); }
  void SetBackground(std::uint8_t colour) { attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | (colour << 4)); }
  void ToggleBlink() { attr_ ^= kBlinkBit; }

 private:
  std::span<std::uint8_t> target_;
  std::uint8_t attr_ = 0;
  // Byte offsets into target; they may run past its end, where writes are dropped.
  std::size_t cell_ = 0;
  std::size_t lineStart_ = 0;
};

}  // namespace

void UnpackScreen(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, std::uint16_t length) {
  const std::size_t end = std::min<std::size_t>(length, source.size());
  CellWriter writer(target);
  std::size_t at = 0;
  while (at < end) {
    const std::uint8_t code = source[at++];
    if (code <= kLastForeground) {
      writer.SetForeground(code);
    } else if (code <= kLastBackground) {
      writer.SetBackground(static_cast<std::uint8_t>(code - kFirstBackground));
    } else if (code == kNextLine) {
      writer.NextLine();
    } else if (code == kBlankRun) {
      if (end - at < 1) return;
      writer.Put(kBlank, source[at] + 1);
      at += 1;
    } else if (code == kCharRun) {
      if (end - at < 2) return;
      writer.Put(source[at + 1], source[at] + 1);
      at += 2;
    } else if (code == kToggleBlink) {
      writer.ToggleBlink();
    } else if (code >= kFirstCharacter) {
      writer.Put(code, 1);
    }
    // 28..31 are ignored.
  }
}

}  // namespace credits
