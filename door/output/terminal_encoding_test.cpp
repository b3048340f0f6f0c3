#include "door/output/terminal_encoding.h"

#include <gtest/gtest.h>

namespace portix {
namespace {

struct ColourCase {
  std::uint8_t from, to;
  const char* ansi;
  const char* avatar;
};

TEST(TerminalEncodingTest, ColourChangesNameOnlyWhatChanged) {
  const ColourCase cases[] = {
      {0x07, 0x0F, "\x1B[1m", "\x16\x01\x0F"},
      {0x0F, 0x07, "\x1B[0m", "\x16\x01\x07"},   // a reset, and grey on black needs nothing more
      {0x07, 0x1E, "\x1B[1;33;44m", "\x16\x01\x1E"},
      {0x8F, 0x1E, "\x1B[0;1;33;44m", "\x16\x01\x1E"},
      {0x07, 0x8F, "\x1B[1;5m", "\x16\x01\x0F\x16\x02"},
      {0x0F, 0x8F, "\x1B[5m", "\x16\x02"},
      // Blink switched off: reset, then intensity, foreground and background anew.
      {0x9C, 0x1C, "\x1B[0;1;31;44m", "\x16\x01\x1C"},
      // Only the background: no reset needed.
      {0x07, 0x47, "\x1B[41m", "\x16\x01\x47"},
      // Reset to a foreground other than grey and a background other than black.
      {0x0F, 0x21, "\x1B[0;34;42m", "\x16\x01\x21"},
      {0x03, 0x07, "\x1B[37m", "\x16\x01\x07"},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.from) << " -> " << int(c.to));
    EXPECT_EQ(AnsiColourCode(c.from, c.to), c.ansi);
    EXPECT_EQ(AvatarColourCode(c.from, c.to), c.avatar);
  }
}

struct CursorCase {
  int fromColumn, fromRow, column, row;
  const char* ansi;
};

TEST(TerminalEncodingTest, AnsiCursorMovesTakeTheShortestCandidate) {
  const CursorCase cases[] = {
      {1, 1, 1, 3, "\x1B[3H"},     // row-only and two-down tie: the absolute form wins
      {1, 1, 1, 2, "\x1B[2H"},     // ESC [1B is as long
      {10, 5, 10, 6, "\x1B[1B"},   // the count is written
      {10, 5, 11, 5, "\x1B[1C"},
      {10, 5, 9, 5, "\x1B[1D"},    // no backspace
      {2, 5, 1, 5, "\x1B[5H"},     // ESC [1D is as long
      {5, 5, 1, 1, "\x1B[H"},
      {5, 1, 20, 1, "\x1B[15C"},   // shorter than ESC [;20H
      {10, 5, 20, 7, "\x1B[7;20H"},
      {40, 12, 40, 3, "\x1B[9A"},
      {40, 12, 3, 12, "\x1B[37D"},
      {5, 20, 1, 20, "\x1B[4D"},   // shorter than ESC [20H
      {30, 20, 30, 2, "\x1B[18A"}, // ESC [2;30H is longer
      {30, 1, 9, 1, "\x1B[;9H"},   // ESC [21D is longer
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromColumn << "," << c.fromRow << " -> " << c.column << ","
                                    << c.row);
    EXPECT_EQ(AnsiCursorCode(c.fromColumn, c.fromRow, c.column, c.row), c.ansi);
  }
}

TEST(TerminalEncodingTest, AvatarCursorMovesUseOneStepCodesForNeighbours) {
  EXPECT_EQ(AvatarCursorCode(10, 5, 10, 6), "\x16\x04");
  EXPECT_EQ(AvatarCursorCode(10, 5, 10, 4), "\x16\x03");
  EXPECT_EQ(AvatarCursorCode(10, 5, 11, 5), "\x16\x06");
  EXPECT_EQ(AvatarCursorCode(10, 5, 9, 5), "\x16\x05");
  EXPECT_EQ(AvatarCursorCode(10, 5, 11, 6), std::string("\x16\x08\x06\x0B", 4));
  EXPECT_EQ(AvatarCursorCode(10, 5, 10, 7), std::string("\x16\x08\x07\x0A", 4));
}

}  // namespace
}  // namespace portix
