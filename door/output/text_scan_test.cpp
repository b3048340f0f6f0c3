#include "door/output/text_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace portix {
namespace {

const std::uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

std::size_t ControlAt(const std::string& text) {
  return static_cast<std::size_t>(FindControl(Bytes(text), Bytes(text) + text.size()) - Bytes(text));
}

std::size_t ControlOrGraveAt(const std::string& text) {
  return static_cast<std::size_t>(FindControlOrGrave(Bytes(text), Bytes(text) + text.size()) - Bytes(text));
}

TEST(TextScanTest, FindsTheFirstControlCharacterOrGraveAccentAtEveryPlace) {
  // Bytes on either side of the ones looked for, and the bytes whose
  // neighbours a word-wide subtraction could mistake.
  const std::uint8_t fillers[] = {' ', 'A', '_', 'a', 0x7F, 0x80, 0x9F, 0xA0, 0xE0, 0xFF, 0x21, 0x61};
  const std::uint8_t sought[] = {0, 1, 0x1B, 0x1F, '`'};
  for (const std::uint8_t filler : fillers) {
    for (const std::uint8_t ch : sought) {
      for (std::size_t length = 0; length <= 20; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
          std::string text(length, static_cast<char>(filler));
          if (at < length) text[at] = static_cast<char>(ch);
          // A byte below 32 after the first one found changes nothing.
          if (at + 1 < length) text[at + 1] = '\x1F';
          SCOPED_TRACE(::testing::PrintToString(text));
          const std::size_t control = at < length && ch < 32 ? at : (at + 1 < length ? at + 1 : length);
          EXPECT_EQ(ControlAt(text), control);
          EXPECT_EQ(ControlOrGraveAt(text), at < length ? at : length);
        }
      }
    }
  }
}

TEST(TextScanTest, NothingToFind) {
  EXPECT_EQ(ControlAt(""), 0u);
  EXPECT_EQ(ControlAt("The Harbour Light BBS \xB0\xB1\xB2\xDB`"), 27u);
  EXPECT_EQ(ControlOrGraveAt("The Harbour Light BBS \xB0\xB1\xB2\xDB"), 26u);
}

}  // namespace
}  // namespace portix
