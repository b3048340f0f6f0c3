#include "tools/sample_bbs/ral_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tools/sample_bbs/scratch_directory.h"

namespace sample_bbs {
namespace {

std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// How the door reads text n: the index words at 2n and 2n + 2, each decoded as
// W - (W div 256); the text ends at the next text or at the end of the file, and
// its length is taken as one byte.
RalText ReadAsDoor(const std::vector<std::uint8_t>& bytes, std::uint16_t n) {
  const std::uint16_t count = WordAt(bytes, 0);
  const std::uint16_t w = WordAt(bytes, 2 * n);
  const std::size_t start = static_cast<std::uint16_t>(w - w / 256);
  std::size_t end = bytes.size();
  if (n < count) {
    const std::uint16_t v = WordAt(bytes, 2 * n + 2);
    end = static_cast<std::uint16_t>(v - v / 256);
  }
  const auto length = static_cast<std::uint8_t>(end - start - 1);
  RalText text{n, bytes[start], std::string(bytes.begin() + start + 1, bytes.begin() + start + 1 + length)};
  return text;
}

TEST(RalOffsetTest, EveryOffsetUpTo65280DecodesToItself) {
  for (std::size_t offset = 0; offset <= kRalMaxOffset; ++offset) {
    std::optional<std::uint16_t> word = EncodeRalOffset(offset);
    ASSERT_TRUE(word) << offset;
    ASSERT_EQ(static_cast<std::uint16_t>(*word - *word / 256), offset) << "word " << *word;
  }
  EXPECT_FALSE(EncodeRalOffset(kRalMaxOffset + 1));
}

TEST(RalFileTest, GapsAreEmptyTextsAndTheLastTextRunsToTheEnd) {
  const std::vector<RalText> texts = {{3, 14, "Hello"}, {1, 10, "Y Yes\xFF"}};
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(BuildRal(texts, bytes).ok());

  EXPECT_EQ(WordAt(bytes, 0), 3);
  EXPECT_EQ(bytes.size(), 2 + 3 * 2 + (1 + 6) + 1 + (1 + 5));
  RalText one = ReadAsDoor(bytes, 1);
  EXPECT_EQ(one.colour, 10);
  EXPECT_EQ(one.text, "Y Yes\xFF");
  RalText two = ReadAsDoor(bytes, 2);
  EXPECT_EQ(two.colour, 0);
  EXPECT_EQ(two.text, "");
  RalText three = ReadAsDoor(bytes, 3);
  EXPECT_EQ(three.colour, 14);
  EXPECT_EQ(three.text, "Hello");
}

// 252 texts of 255 characters and two of 127 put text 255 at offset 65280, the
// last one an index word can name; one character more pushes it past.
TEST(RalFileTest, TextsUpToTheLastNameableOffsetDecodeWhereTheyWerePut) {
  std::vector<RalText> texts;
  for (std::uint16_t n = 1; n <= 252; ++n) {
    texts.push_back({n, static_cast<std::uint8_t>(n), std::string(255, static_cast<char>('A' + n % 26))});
  }
  texts.push_back({253, 7, std::string(127, 'x')});
  texts.push_back({254, 7, std::string(127, 'y')});
  texts.push_back({255, 12, "Last"});

  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(BuildRal(texts, bytes).ok());
  const std::uint16_t lastWord = WordAt(bytes, 2 * 255);
  EXPECT_EQ(static_cast<std::uint16_t>(lastWord - lastWord / 256), kRalMaxOffset);
  for (const RalText& text : texts) {
    RalText read = ReadAsDoor(bytes, text.number);
    ASSERT_EQ(read.colour, text.colour) << text.number;
    ASSERT_EQ(read.text, text.text) << text.number;
  }

  texts[252].text += 'x';
  WriteStatus status = BuildRal(texts, bytes);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("255"), std::string::npos) << status.message();
}

TEST(RalFileTest, RejectsTextsTheDoorCouldNotRead) {
  const struct {
    const char* what;
    std::vector<RalText> texts;
  } cases[] = {
      {"number 0", {{0, 7, "zero"}}},
      {"a number twice", {{5, 7, "one"}, {5, 7, "two"}}},
      {"a text of 256 characters", {{1, 7, std::string(256, 'a')}}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(BuildRal(c.texts, bytes).ok()) << c.what;
  }
}

TEST(RalFileTest, WriteRalWritesTheBuiltBytes) {
  ScratchDirectory dir;
  const std::vector<RalText> texts = {{2, 11, "Two"}};
  ASSERT_TRUE(WriteRal(dir.path() / "TEST.RAL", texts).ok());
  std::ifstream in(dir.path() / "TEST.RAL", std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::uint8_t> built;
  ASSERT_TRUE(BuildRal(texts, built).ok());
  EXPECT_EQ(file, built);
  EXPECT_FALSE(WriteRal(dir.path() / "missing" / "TEST.RAL", texts).ok());
}

}  // namespace
}  // namespace sample_bbs
