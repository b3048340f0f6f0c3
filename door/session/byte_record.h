#pragma once
// A record of a BBS file: exactly Size bytes, as on disk, with typed access at
// fixed offsets. Integers are little-endian; strings are DOS strings (a length
// byte, then max character positions). Bytes nobody interprets are carried
// through unchanged, so a record read and written back is byte for byte the same
// except for the fields that were set.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace portix {

template <std::size_t Size>
class ByteRecord {
 public:
  static constexpr std::size_t kSize = Size;

  std::uint8_t U8(std::size_t at) const { return bytes_[at]; }
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
  std::int32_t I32(std::size_t at) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes_[at]) |
                                     (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes_[at + 3]) << 24));
  }
  // A string field of at most max characters (max + 1 bytes). A length byte
  // above max, or one that runs past the record, is cut to what the field holds.
  std::string Text(std::size_t at, std::size_t max) const {
    return std::string(TextView(at, max));
  }
  // The same characters, in place: valid while the record lives.
  std::string_view TextView(std::size_t at, std::size_t max) const {
    std::size_t length = std::min<std::size_t>(bytes_[at], max);
    length = std::min(length, Size - at - 1);
    return std::string_view(reinterpret_cast<const char*>(bytes_.data() + at + 1), length);
  }

  void SetU8(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
  void SetU16(std::size_t at, std::uint16_t v) {
    bytes_[at] = static_cast<std::uint8_t>(v);
    bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void SetI16(std::size_t at, std::int16_t v) { SetU16(at, static_cast<std::uint16_t>(v)); }
  void SetI32(std::size_t at, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
  }
  // Stores text cut to max characters; the positions after it keep their bytes,
  // as a DOS string store does.
  void SetText(std::size_t at, std::size_t max, std::string_view text) {
    std::size_t length = std::min(text.size(), max);
    bytes_[at] = static_cast<std::uint8_t>(length);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), length, bytes_.begin() + at + 1);
  }

  void Clear() { bytes_.fill(0); }
  std::span<std::uint8_t, Size> Bytes() { return bytes_; }
  std::span<const std::uint8_t, Size> Bytes() const { return bytes_; }
  bool operator==(const ByteRecord&) const = default;

 private:
  std::array<std::uint8_t, Size> bytes_{};
};

}  // namespace portix
