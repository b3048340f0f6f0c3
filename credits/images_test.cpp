#include "credits/images.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <span>
#include <string>

#include "credits/credit_texts.h"
#include "credits/packed_screen.h"

namespace credits {
namespace {

constexpr std::size_t kScreenBytes = 4000;
constexpr std::uint8_t kUntouched = 0xEE;

struct Image {
  std::string name;
  std::span<const std::uint8_t> bytes;
  std::size_t length;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Image& c, std::ostream* os) { *os << c.name; }

class ImageTest : public testing::TestWithParam<Image> {};

// Walks the codes: every code's operands lie inside the image, and the last
// code ends exactly at its length.
TEST_P(ImageTest, IsAWholeStreamOfItsFixedLength) {
  const Image& image = GetParam();
  ASSERT_EQ(image.bytes.size(), image.length);
  std::size_t at = 0;
  while (at < image.bytes.size()) {
    const std::uint8_t code = image.bytes[at];
    EXPECT_FALSE(code >= 28 && code <= 31) << "filler code at byte " << at;
    at += code == 25 ? 2 : code == 26 ? 3 : 1;
  }
  EXPECT_EQ(at, image.length);
}

TEST_P(ImageTest, PaintsAPictureWithinTheScreen) {
  std::array<std::uint8_t, 2 * kScreenBytes> memory;
  memory.fill(kUntouched);
  UnpackScreen(GetParam().bytes, memory, static_cast<std::uint16_t>(GetParam().length));

  for (std::size_t i = kScreenBytes; i < memory.size(); ++i) ASSERT_EQ(memory[i], kUntouched) << "byte " << i;
  std::set<int> rowsWithPicture;
  for (std::size_t cell = 0; cell < kScreenBytes / 2; ++cell) {
    const std::uint8_t ch = memory[cell * 2];
    const std::uint8_t attr = memory[cell * 2 + 1];
    const bool visible = ch != kUntouched && ch != ' ' && (attr & 0x0F) != ((attr >> 4) & 0x07);
    if (visible) rowsWithPicture.insert(static_cast<int>(cell / 80));
  }
  EXPECT_GE(rowsWithPicture.size(), 15u);
}

INSTANTIATE_TEST_SUITE_P(Images, ImageTest,
                         testing::Values(Image{"Title", TitleImage, 618}, Image{"Blink", BlinkImage, 1549}),
                         [](const testing::TestParamInfo<Image>& info) { return info.param.name; });

// The loop writes its prompt on a cleared screen and paints the image over it
// again, so the prompt's cells must be left alone.
TEST(BlinkImageTest, LeavesTheLoopPromptVisible) {
  std::array<std::uint8_t, kScreenBytes> memory;
  memory.fill(kUntouched);
  UnpackScreen(BlinkImage, memory, kBlinkImageLength);

  const std::size_t rowStart = static_cast<std::size_t>(kLoopPrompt.row - 1) * 160;
  for (std::size_t column = kLoopPrompt.column - 1; column < kLoopPrompt.column - 1 + kLoopPrompt.text.size(); ++column) {
    EXPECT_EQ(memory[rowStart + column * 2], kUntouched) << "column " << column + 1;
  }
}

}  // namespace
}  // namespace credits
