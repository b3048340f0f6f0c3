#include "door/input/utf8_keys.h"

#include "platform/cp437_unicode.h"

namespace portix {

std::optional<std::uint8_t> Utf8KeyDecoder::Feed(std::uint8_t byte) {
  if (platform::IsUtf8Continuation(byte)) {
    if (pending_.empty()) return std::nullopt;
    pending_ += static_cast<char>(byte);
    if (pending_.size() < length_) return std::nullopt;
    const std::uint32_t codePoint = platform::Utf8CodePoint(pending_);
    pending_.clear();
    return platform::Cp437UpperOf(codePoint);
  }
  // A lead byte starts a character; any other byte cannot. Either way, one
  // still open is cut short.
  pending_.clear();
  length_ = platform::Utf8Length(byte);
  if (length_ != 0) pending_ += static_cast<char>(byte);
  return std::nullopt;
}

}  // namespace portix
