#pragma once
// A text drawing of an 80 x 25 screen with its colours, as the packed screens
// are kept in the source tree: readable in an editor, the colours beside the
// picture rather than inside it.
//
//   # a comment
//   colour W white                 a palette entry: key, foreground,
//   colour b lightblue on blue     optional "on" background, optional "blink"
//   colour * yellow blink
//   picture
//   |  ░▒▓ CREDITS ▓▒░            a text row: "|", then the row's cells
//   :  b   W       b              its colour row: ":", then a key per cell
//   |                              an empty row
//
// Before "picture": comments, blank lines and palette entries. Colours are
// numbers (0-15, backgrounds 0-7) or names (black, blue, green, cyan, red,
// magenta, brown, lightgrey, darkgrey, lightblue, lightgreen, lightcyan,
// lightred, lightmagenta, yellow, white). After it, each "|" line is one screen
// row from column 1 (UTF-8, code page 437 glyphs), optionally followed by one
// ":" line of colours; "#" lines and blank lines are skipped. Both prefixes are
// one character, so keys sit right under their cells. A key gives its cell and
// those after it that key's colour; a blank keeps the colour of the cell
// before, carried over from the row above at the start of a row. A colour row
// longer than its text row pads the text with blanks, so coloured blanks at a
// row's end survive editors that strip trailing blanks. A visible character
// must have a colour. Tabs are not allowed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pack_screen {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

struct DrawnCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0;
};

struct ScreenDrawing {
  std::vector<std::vector<DrawnCell>> rows;  // at most kRows of at most kColumns
};

struct DrawingResult {
  ScreenDrawing drawing;
  std::string error;  // "line N: ..." when the text is not a valid drawing
  bool ok() const { return error.empty(); }
};

DrawingResult ParseDrawing(std::string_view text);

}  // namespace pack_screen
