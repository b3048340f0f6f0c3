#include "door/output/terminal_encoding.h"

#include <cstdlib>
#include <initializer_list>

namespace portix {

namespace {

constexpr char kEsc = '\x1B';

void AppendNumber(std::string& out, int value) { out += std::to_string(value < 0 ? 0 : value); }

}  // namespace

std::string AnsiColourCode(std::uint8_t from, std::uint8_t to) {
  const std::uint8_t changed = from ^ to;
  const int fg = kAnsiColourMap[to & 0x07];
  const int bg = kAnsiColourMap[(to >> 4) & 0x07];
  const bool bold = (to & 0x08) != 0;
  const bool blink = (to & 0x80) != 0;
  bool fgChanged = (changed & 0x07) != 0;
  bool bgChanged = (changed & 0x70) != 0;
  bool boldChanged = (changed & 0x08) != 0;
  bool blinkChanged = (changed & 0x80) != 0;

  // ESC [ and at most "0;1;5;3f;4b" with the final "m": built in place.
  char code[16] = {kEsc, '['};
  std::size_t size = 2;
  const auto add = [&code, &size](std::initializer_list<char> parameter) {
    for (char ch : parameter) code[size++] = ch;
    code[size++] = ';';
  };
  // SGR can switch intensity and blink on but has no portable "off" for them:
  // reset to grey on black and name everything that differs from that.
  if ((boldChanged && !bold) || (blinkChanged && !blink)) {
    add({'0'});
    fgChanged = fg != 7;
    bgChanged = bg != 0;
    boldChanged = bold;
    blinkChanged = blink;
  }
  if (boldChanged && bold) add({'1'});
  if (blinkChanged && blink) add({'5'});
  if (fgChanged) add({'3', static_cast<char>('0' + fg)});
  if (bgChanged) add({'4', static_cast<char>('0' + bg)});
  // Never empty: the attributes differ in at least one of the four parts.
  code[size - 1] = 'm';
  return std::string(code, size);
}

std::string AvatarColourCode(std::uint8_t from, std::uint8_t to) {
  const bool blink = (to & 0x80) != 0;
  if (((from ^ to) == 0x80) && blink) return "\x16\x02";
  std::string code{'\x16', '\x01', static_cast<char>(to & 0x7F)};
  if (blink) code += "\x16\x02";
  return code;
}

std::string AnsiCursorCode(int fromColumn, int fromRow, int column, int row) {
  // Candidates in order of preference; the first of the shortest wins.
  std::string best;
  auto consider = [&best](std::string candidate) {
    if (best.empty() || candidate.size() < best.size()) best = std::move(candidate);
  };
  std::string absolute{kEsc, '['};
  AppendNumber(absolute, row);
  absolute += ';';
  AppendNumber(absolute, column);
  absolute += 'H';
  consider(std::move(absolute));
  if (column == 1) {
    std::string rowOnly{kEsc, '['};
    AppendNumber(rowOnly, row);
    rowOnly += 'H';
    consider(std::move(rowOnly));
  }
  if (row == 1) {
    std::string columnOnly{kEsc, '[', ';'};
    AppendNumber(columnOnly, column);
    columnOnly += 'H';
    consider(std::move(columnOnly));
  }
  if (column == 1 && row == 1) consider(std::string{kEsc, '[', 'H'});
  auto relative = [](int count, char final) {
    std::string code{kEsc, '['};
    AppendNumber(code, count);
    code += final;
    return code;
  };
  if (column == fromColumn) consider(relative(std::abs(row - fromRow), row < fromRow ? 'A' : 'B'));
  if (row == fromRow) consider(relative(std::abs(column - fromColumn), column < fromColumn ? 'D' : 'C'));
  return best;
}

std::string AvatarCursorCode(int fromColumn, int fromRow, int column, int row) {
  if (column == fromColumn && row == fromRow + 1) return "\x16\x04";
  if (column == fromColumn && row == fromRow - 1) return "\x16\x03";
  if (column == fromColumn + 1 && row == fromRow) return "\x16\x06";
  if (column == fromColumn - 1 && row == fromRow) return "\x16\x05";
  return std::string{'\x16', '\x08', static_cast<char>(row), static_cast<char>(column)};
}

}  // namespace portix
