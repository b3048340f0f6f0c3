#pragma once
// The keys of a caller whose terminal speaks UTF-8: a character typed there
// comes as 2 to 4 bytes, which may arrive in different reads of the line.
// Each whole character that code page 437 has (128..255: letters, signs, box
// drawing) becomes that one key; any other character becomes no key. Bytes
// that are no UTF-8 are dropped: a continuation byte with no character open,
// a byte that cannot lead one (C0, C1, F5..FF), and a character cut short by
// a byte that cannot go on with it (that byte is then read for itself).
//
// The decoder holds at most the three bytes of one unfinished character.

#include <cstdint>
#include <optional>
#include <string>

namespace portix {

class Utf8KeyDecoder {
 public:
  // A byte 128..255 from the caller; the key once a character is whole.
  std::optional<std::uint8_t> Feed(std::uint8_t byte);
  // An ASCII byte came: a character still open is dropped.
  void Interrupt() { pending_.clear(); }
  bool Open() const { return !pending_.empty(); }

 private:
  std::string pending_;  // an unfinished character, lead first
  std::size_t length_ = 0;
};

}  // namespace portix
