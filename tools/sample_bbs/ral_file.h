#pragma once
// The compiled language text file (.RAL): texts looked up by number, each with
// a colour.
//
// Layout (16-bit little-endian words): the number of texts N at offset 0, then
// the index words W1..WN at offsets 2, 4, ... 2N, then the texts in number
// order, each one colour byte (a PC text attribute, 0 = no colour) followed by
// its characters. A text ends where the next one starts, the last one at the
// end of the file. The door finds text k at W - (W div 256) with W = Wk, so
// the index holds words that decode to the offsets; no offset beyond 65280
// (the decoded value of 65535) can be named.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

inline constexpr std::size_t kRalMaxOffset = 65280;
// The door takes a text's length as one byte.
inline constexpr std::size_t kRalMaxTextLength = 255;

struct RalText {
  std::uint16_t number = 0;  // 1..65535
  std::uint8_t colour = 0;
  // Code page 437 characters. A key text (keys, a blank, the words) carries a
  // byte 255 at its end, so that the door puts the colour after the keys.
  std::string text;
};

// The index word W with W - (W div 256) == offset; empty above kRalMaxOffset.
std::optional<std::uint16_t> EncodeRalOffset(std::size_t offset);

// The whole file. Texts may come in any order; N is the highest number, and
// numbers without a text get an empty one (no colour, no characters), for
// which the door uses its built-in text. Fails on number 0, a number given
// twice, a text longer than kRalMaxTextLength, or a text that would start past
// kRalMaxOffset.
WriteStatus BuildRal(std::span<const RalText> texts, std::vector<std::uint8_t>& bytes);

WriteStatus WriteRal(const std::filesystem::path& path, std::span<const RalText> texts);

}  // namespace sample_bbs
