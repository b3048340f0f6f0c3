#include "tests/emulated_screen.h"

#include <sstream>

#include "door/output/terminal_encoding.h"

namespace e2e {

namespace {

// A printable stand-in for a control code whose glyph BBS terminals draw.
char StandIn(char ch) {
  switch (static_cast<unsigned char>(ch)) {
    case 0x10: return '}';
    case 0x11: return '{';
    case 0x1E: return '^';
    case 0x1F: return '~';
    default: return ch;
  }
}

int ColourIndex(const VTermColor& colour, int defaultIndex) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return defaultIndex;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

}  // namespace

EmulatedScreen::EmulatedScreen() : vt_(vterm_new(25, 80)) {
  vterm_set_utf8(vt_, 0);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

EmulatedScreen::~EmulatedScreen() { vterm_free(vt_); }

void EmulatedScreen::Feed(const std::string& bytes) {
  std::string fed = bytes;
  for (char& ch : fed) ch = StandIn(ch);
  vterm_input_write(vt_, fed.data(), fed.size());
}

VTermScreenCell EmulatedScreen::Cell(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

char EmulatedScreen::Character(int column, int row) const {
  const VTermScreenCell cell = Cell(column, row);
  return cell.chars[0] == 0 ? ' ' : static_cast<char>(cell.chars[0]);
}

std::pair<int, int> EmulatedScreen::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.col + 1, pos.row + 1};
}

std::string ScreenDifference(const EmulatedScreen& caller, const ScreenFile& sysop, int lastRow) {
  for (int row = 1; row <= lastRow; ++row) {
    const std::string sysopRow = sysop.Row(row);
    for (int column = 1; column <= 80; ++column) {
      const char shown = static_cast<std::size_t>(column) <= sysopRow.size() ? StandIn(sysopRow[column - 1]) : ' ';
      const VTermScreenCell cell = caller.Cell(column, row);
      const std::uint8_t attr = sysop.Attr(column, row);
      std::string what;
      if (caller.Character(column, row) != shown) {
        what = "character";
      } else if (ColourIndex(cell.bg, 0) != portix::kAnsiColourMap[(attr >> 4) & 7]) {
        what = "background";
      } else if (shown != ' ' && (ColourIndex(cell.fg, 7) != portix::kAnsiColourMap[attr & 7] ||
                                  (cell.attrs.bold != 0) != ((attr & 0x08) != 0) ||
                                  (cell.attrs.blink != 0) != ((attr & 0x80) != 0))) {
        what = "colour";
      }
      if (what.empty()) continue;
      std::ostringstream out;
      out << what << " differs at column " << column << ", row " << row << "\ncaller's row: \"";
      for (int c = 1; c <= 80; ++c) out << caller.Character(c, row);
      out << "\"\nsysop's row:  \"" << sysopRow << "\"\nsysop's screen:\n" << sysop.Dump();
      return out.str();
    }
  }
  return "";
}

std::string TelnetPayload(const std::string& received) {
  constexpr char kIac = '\xFF';
  std::string payload;
  for (std::size_t i = 0; i < received.size(); ++i) {
    if (received[i] != kIac) {
      payload += received[i];
      continue;
    }
    if (i + 1 >= received.size()) break;
    const auto command = static_cast<unsigned char>(received[i + 1]);
    if (command == 0xFF) {
      payload += kIac;
      ++i;
    } else if (command >= 0xFB && command <= 0xFE) {
      i += 2;  // WILL, WONT, DO, DONT and their option
    } else {
      ++i;
    }
  }
  return payload;
}

}  // namespace e2e
