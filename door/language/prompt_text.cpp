#include "door/language/prompt_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "door/language/default_prompts.h"
#include "door/language/language_state.h"

namespace portix {

namespace {

// The index words are 16-bit, so a text that reaches beyond this is damage.
constexpr std::uint64_t kAddressableSize = 0x10000;
constexpr std::size_t kMaxPromptLength = 255;
constexpr std::uint8_t kFiller = 255;

struct TextSpan {
  std::uint64_t start;  // the colour byte
  std::uint64_t end;    // one past the last byte
};

std::uint16_t Word(const std::array<std::uint8_t, 4>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

enum class Lookup { Found, NoText, ReadFailed };

// Where text number lies, checked against the file: the index words and the
// whole text inside both the file and its addressable first 64 KiB, and the
// text's end after its colour byte.
Lookup FindText(platform::DosFile& file, std::uint16_t number, std::uint16_t count, TextSpan& span) {
  const std::optional<std::uint64_t> fileSize = file.TrySize();
  if (!fileSize) return Lookup::ReadFailed;
  const std::uint64_t size = *fileSize;
  const std::uint64_t limit = std::min(size, kAddressableSize);
  const bool last = number == count;
  const std::uint64_t indexAt = 2 * static_cast<std::uint64_t>(number);
  const std::size_t indexBytes = last ? 2 : 4;
  if (indexAt + indexBytes > limit) return Lookup::NoText;

  std::array<std::uint8_t, 4> index{};
  // A read error gives no text for this lookup only: prompts never end the door.
  if (file.TryReadAt(indexAt, std::span(index.data(), indexBytes)) != indexBytes) return Lookup::ReadFailed;
  span.start = RalTextOffset(Word(index, 0));
  span.end = last ? size : RalTextOffset(Word(index, 2));
  if (span.end > limit || span.end <= span.start) return Lookup::NoText;
  return Lookup::Found;
}

// Puts the colour code into text: in front, or after the first blank of a key
// text (one that held character 255), so the key letter before it keeps the
// colour already set.
void AddColourCode(std::string& text, std::uint8_t colour, bool keyText) {
  std::string code = "`A" + std::to_string(colour) + ":";
  std::size_t at = 0;
  if (keyText) {
    std::size_t blank = text.find(' ');
    if (blank != std::string::npos) at = blank + 1;
  }
  text.insert(at, code);
}

// A text as the file holds it, filler removed; nothing when the file gives
// none; failed when a read came up short.
struct StoredText {
  Lookup result = Lookup::NoText;
  std::string text;
  std::uint8_t colour = 0;
  bool keyText = false;  // held character 255
};

StoredText ReadStoredText(std::uint16_t number) {
  LanguageState& language = Language();
  StoredText stored;
  if (number < 1 || number > language.promptCount || !language.promptFile) return stored;
  platform::DosFile& file = *language.promptFile;
  TextSpan span{};
  stored.result = FindText(file, number, language.promptCount, span);
  if (stored.result != Lookup::Found) return stored;

  // A text longer than a DOS string can hold is cut to its first 255
  // characters, so filler at the end of the file never shortens it.
  const std::size_t length = std::min<std::uint64_t>(span.end - span.start - 1, kMaxPromptLength);
  std::array<std::uint8_t, 1 + kMaxPromptLength> bytes{};
  if (file.TryReadAt(span.start, std::span(bytes.data(), 1 + length)) != 1 + length) {
    stored.result = Lookup::ReadFailed;
    return stored;
  }
  stored.colour = bytes[0];
  stored.text.assign(reinterpret_cast<const char*>(bytes.data() + 1), length);
  stored.keyText = stored.text.find(static_cast<char>(kFiller)) != std::string::npos;
  while (!stored.text.empty() &&
         (stored.text.back() == '\0' || static_cast<std::uint8_t>(stored.text.back()) == kFiller)) {
    stored.text.pop_back();
  }
  return stored;
}

}  // namespace

std::string PromptText(std::uint16_t number) {
  StoredText stored = ReadStoredText(number);
  if (stored.result == Lookup::ReadFailed) return std::string();
  // Language compilers write 255 as well as 0 for "no colour"; as an
  // attribute it would be blinking white on white.
  if (stored.colour != 0 && stored.colour != kFiller) AddColourCode(stored.text, stored.colour, stored.keyText);
  if (stored.text.empty()) return std::string(DefaultPrompt(number));
  return stored.text;
}

std::string PlainPromptText(std::uint16_t number) {
  StoredText stored = ReadStoredText(number);
  if (stored.result == Lookup::ReadFailed) return std::string();
  if (stored.text.empty()) return std::string(DefaultPrompt(number));
  return stored.text;
}

}  // namespace portix
