#pragma once
// ZONEPICK.ANS: the picker's background screen, an ANSI file in code page 437.
//
// The screen is 24 rows of at most 79 columns: nothing is written in column 80,
// where a terminal would wrap to the next row, and the last row has no line end,
// so a 24-row terminal does not scroll. Lines end in CR LF; colours are ANSI
// SGR sequences, and the file holds no other control characters, since the
// door's output path gives them meanings of its own (BBS control codes, AVATAR).
// A grave accent is doubled, as the door's output codes require.
//
// The list of the picker's configuration, its page indicator row and a blank
// column either side are left blank, framed by a box; a panel of keys stands to
// the right of it when there is room.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

inline constexpr int kBackgroundRows = 24;
inline constexpr int kBackgroundColumns = 79;
// The page indicator, "[Page n of n] <H>elp", with page numbers of up to four
// digits (1000 rows make at most 1000 pages).
inline constexpr int kIndicatorWidth = 26;

struct BackgroundCell {
  char character = ' ';
  std::uint8_t attr = 0x07;  // PC text attribute
};

// The screen as cells, row r and column c (both 1-based) at [r - 1][c - 1].
using BackgroundGrid = std::array<std::array<BackgroundCell, kBackgroundColumns>, kBackgroundRows>;

BackgroundGrid BuildBackgroundGrid(std::string_view bbsName, const PickerConfigSpec& config);

// The file's bytes for a grid.
std::string EncodeAnsi(const BackgroundGrid& grid);

WriteStatus WriteBackground(const std::filesystem::path& path, std::string_view bbsName,
                            const PickerConfigSpec& config);

}  // namespace sample_bbs
