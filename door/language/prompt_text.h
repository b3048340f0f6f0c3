#pragma once
// Prompt texts by number, from the caller's compiled language file (.RAL).
//
// A .RAL file, all words 16-bit little-endian:
//   offset 0          N, the number of texts
//   offset 2k         index word Wk of text k (k = 1..N)
//   RalTextOffset(Wk) one colour byte (a PC text attribute; 0 or 255: none),
//                     then the characters of text k
// Text k ends where text k + 1 starts; the last one ends at the end of the
// file. Trailing NUL and 255 bytes are filler, not text. The index can only
// address the first 64 KiB, so nothing of a text lies beyond it.

#include <cstdint>
#include <string>

namespace portix {

// The file offset an index word stands for: W - W div 256.
constexpr std::uint16_t RalTextOffset(std::uint16_t word) {
  return static_cast<std::uint16_t>(word - word / 256);
}

// The text of that number from the open language file, with its colour as the
// output code "`A<colour>:" in front, or, for a text holding character 255
// (a key text such as "Y Yes"), right after its first blank. When the file
// gives no text, the built-in default for the number (DefaultPrompt), else
// empty. Never fails and never reads outside the file: an index word that
// points outside the file or past 64 KiB, or a text that ends before it
// starts, counts as no text. A file read that comes up short gives the empty
// text for this lookup only. Texts are at most 255 characters.
std::string PromptText(std::uint16_t number);

// The same text without its colour code, for places that show it raw rather
// than through the output channel (dates in the BBS log and on the status
// line).
std::string PlainPromptText(std::uint16_t number);

}  // namespace portix
