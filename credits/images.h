#pragma once
// The two packed screens of the show (format in packed_screen.h). They are
// drawn in images/title_image.txt and images/blink_image.txt and packed by the
// pack_screen tool when the program is built; the sizes are fixed.

#include <array>
#include <cstdint>

namespace credits {

inline constexpr std::uint16_t kTitleImageLength = 618;
inline constexpr std::uint16_t kBlinkImageLength = 1549;

extern const std::array<std::uint8_t, kTitleImageLength> TitleImage;
extern const std::array<std::uint8_t, kBlinkImageLength> BlinkImage;

}  // namespace credits
