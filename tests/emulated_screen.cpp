#include "tests/emulated_screen.h"

#include <sstream>
#include <utility>

#include "door/output/terminal_encoding.h"
#include "platform/cp437_unicode.h"

namespace e2e {

namespace {

// The control codes the door shows as glyphs.
bool ShownAsGlyph(std::uint8_t ch) { return ch == 0x10 || ch == 0x11 || ch == 0x1E || ch == 0x1F; }

// The character a code page 437 byte stands for.
std::uint32_t CodePoint(std::uint8_t ch) {
  const auto* utf8 = reinterpret_cast<const unsigned char*>(platform::Cp437ToUtf8(ch));
  if (utf8[0] < 0x80) return utf8[0] == 0 ? ' ' : utf8[0];
  if (utf8[0] < 0xE0) return ((utf8[0] & 0x1Fu) << 6) | (utf8[1] & 0x3Fu);
  return ((utf8[0] & 0x0Fu) << 12) | ((utf8[1] & 0x3Fu) << 6) | (utf8[2] & 0x3Fu);
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string SysopRowText(const ScreenFile& sysop, int row) {
  std::string text;
  const std::string bytes = sysop.Row(row);
  for (char ch : bytes) AppendUtf8(text, CodePoint(static_cast<std::uint8_t>(ch)));
  return text;
}

int ColourIndex(const VTermColor& colour, int defaultIndex) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return defaultIndex;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

bool SameForeground(const VTermScreenCell& cell, std::uint8_t attr, Intensity intensity) {
  const bool bright = (attr & 0x08) != 0;
  const int colour = portix::kAnsiColourMap[attr & 7];
  if ((cell.attrs.blink != 0) != ((attr & 0x80) != 0)) return false;
  if (intensity == Intensity::BrightColour) return ColourIndex(cell.fg, 7) == colour + (bright ? 8 : 0);
  return ColourIndex(cell.fg, 7) == colour && (cell.attrs.bold != 0) == bright;
}

}  // namespace

EmulatedScreen::EmulatedScreen(int rows) : vt_(vterm_new(rows, 80)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
  vterm_output_set_callback(
      vt_, [](const char* bytes, std::size_t length, void* answers) { static_cast<std::string*>(answers)->append(bytes, length); },
      &answers_);
}

std::string EmulatedScreen::TakeAnswers() { return std::exchange(answers_, std::string()); }

EmulatedScreen::~EmulatedScreen() { vterm_free(vt_); }

void EmulatedScreen::Feed(const std::string& bytes) {
  std::string fed;
  for (char byte : bytes) {
    const auto ch = static_cast<std::uint8_t>(byte);
    if (ch >= 0x80 || ShownAsGlyph(ch)) {
      fed += platform::Cp437ToUtf8(ch);
    } else {
      fed += byte;
    }
  }
  vterm_input_write(vt_, fed.data(), fed.size());
}

VTermScreenCell EmulatedScreen::Cell(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

std::uint32_t EmulatedScreen::Character(int column, int row) const {
  const VTermScreenCell cell = Cell(column, row);
  return cell.chars[0] == 0 ? ' ' : cell.chars[0];
}

std::string EmulatedScreen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= 80; ++column) AppendUtf8(text, Character(column, row));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::pair<int, int> EmulatedScreen::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.col + 1, pos.row + 1};
}

void EmulatedScreen::FeedUtf8(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

std::string ScreenDifference(const EmulatedScreen& caller, const ScreenFile& sysop, int lastRow, Intensity intensity) {
  for (int row = 1; row <= lastRow; ++row) {
    const std::string sysopRow = sysop.Row(row);
    for (int column = 1; column <= 80; ++column) {
      const std::uint32_t shown =
          static_cast<std::size_t>(column) <= sysopRow.size() ? CodePoint(static_cast<std::uint8_t>(sysopRow[column - 1])) : ' ';
      const VTermScreenCell cell = caller.Cell(column, row);
      const std::uint8_t attr = sysop.Attr(column, row);
      std::string what;
      if (caller.Character(column, row) != shown) {
        what = "character";
      } else if (ColourIndex(cell.bg, 0) != portix::kAnsiColourMap[(attr >> 4) & 7]) {
        what = "background";
      } else if (shown != ' ' && !SameForeground(cell, attr, intensity)) {
        what = "colour";
      }
      if (what.empty()) continue;
      std::ostringstream out;
      out << what << " differs at column " << column << ", row " << row << "\ncaller's row: \""
          << caller.RowText(row) << "\"\nsysop's row:  \"" << SysopRowText(sysop, row) << "\"\nsysop's screen:\n";
      for (int r = 1; r <= 25; ++r) out << SysopRowText(sysop, r) << "\n";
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
