#include "tools/pack_screen/screen_drawing.h"

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <algorithm>

#include "platform/screen_renderer.h"

namespace pack_screen {
namespace {

constexpr std::array<std::string_view, 16> kColourNames = {
    "black",   "blue",     "green",     "cyan",      "red",      "magenta",      "brown",  "lightgrey",
    "darkgrey", "lightblue", "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow", "white"};

std::optional<int> ColourNumber(std::string_view word, int highest) {
  for (int i = 0; i < static_cast<int>(kColourNames.size()); ++i) {
    if (word == kColourNames[i]) return i <= highest ? std::optional<int>(i) : std::nullopt;
  }
  int number = -1;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (error != std::errc() || end != word.data() + word.size() || number < 0 || number > highest) return std::nullopt;
  return number;
}

// The code page 437 character of each UTF-8 glyph the screen can show.
const std::map<std::string, std::uint8_t>& GlyphTable() {
  static const std::map<std::string, std::uint8_t> table = [] {
    std::map<std::string, std::uint8_t> built;
    for (int ch = 1; ch <= 255; ++ch) built.emplace(platform::Cp437ToUtf8(static_cast<std::uint8_t>(ch)), ch);
    return built;
  }();
  return table;
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::string LineError(std::size_t line, const std::string& message) {
  return "line " + std::to_string(line) + ": " + message;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// "colour KEY FOREGROUND [on BACKGROUND] [blink]"
std::string ParsePaletteEntry(const std::vector<std::string_view>& words, std::map<char, std::uint8_t>& palette) {
  if (words.size() < 3 || words[1].size() != 1) return "expected: colour KEY FOREGROUND [on BACKGROUND] [blink]";
  const char key = words[1][0];
  if (key <= ' ' || key > '~') return "a colour key is one visible ASCII character";
  const std::optional<int> foreground = ColourNumber(words[2], 15);
  if (!foreground) return "unknown foreground colour '" + std::string(words[2]) + "'";
  int attr = *foreground;
  std::size_t at = 3;
  if (at < words.size() && words[at] == "on") {
    if (at + 1 >= words.size()) return "a background colour must follow 'on'";
    const std::optional<int> background = ColourNumber(words[at + 1], 7);
    if (!background) return "unknown background colour '" + std::string(words[at + 1]) + "'";
    attr |= *background << 4;
    at += 2;
  }
  if (at < words.size() && words[at] == "blink") {
    attr |= 0x80;
    ++at;
  }
  if (at != words.size()) return "unexpected '" + std::string(words[at]) + "'";
  if (!palette.emplace(key, static_cast<std::uint8_t>(attr)).second) return std::string("colour key '") + key + "' given twice";
  return {};
}

std::string DecodeTextRow(std::string_view line, std::vector<std::uint8_t>& chars) {
  const auto& glyphs = GlyphTable();
  std::size_t at = 0;
  while (at < line.size()) {
    const auto lead = static_cast<unsigned char>(line[at]);
    if (lead == '\t') return "tabs are not allowed; use blanks";
    const std::size_t length = Utf8Length(lead);
    if (length == 0 || at + length > line.size()) return "not UTF-8 at byte " + std::to_string(at + 1);
    const auto found = glyphs.find(std::string(line.substr(at, length)));
    if (found == glyphs.end()) return "a character at column " + std::to_string(chars.size() + 1) + " is not in code page 437";
    chars.push_back(found->second);
    at += length;
  }
  return {};
}

}  // namespace

DrawingResult ParseDrawing(std::string_view text) {
  DrawingResult result;
  const std::vector<std::string_view> lines = SplitLines(text);
  std::map<char, std::uint8_t> palette;

  std::size_t index = 0;
  for (; index < lines.size(); ++index) {
    const std::vector<std::string_view> words = Words(lines[index]);
    if (words.empty() || words[0].front() == '#') continue;
    if (words.size() == 1 && words[0] == "picture") break;
    if (words[0] != "colour") {
      result.error = LineError(index + 1, "expected a palette entry or 'picture'");
      return result;
    }
    if (std::string error = ParsePaletteEntry(words, palette); !error.empty()) {
      result.error = LineError(index + 1, error);
      return result;
    }
  }
  if (index == lines.size()) {
    result.error = "no 'picture' line";
    return result;
  }

  // Pair each text row with its colour row first.
  struct SourceRow {
    std::size_t lineNumber;
    std::string_view text;
    std::string_view colours;
    std::size_t coloursLineNumber = 0;
  };
  std::vector<SourceRow> sourceRows;
  for (++index; index < lines.size(); ++index) {
    const std::string_view line = lines[index];
    const std::size_t lineNumber = index + 1;
    if (line.find('\t') != std::string_view::npos) {
      result.error = LineError(lineNumber, "tabs are not allowed; use blanks");
      return result;
    }
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '|') {
      sourceRows.push_back({lineNumber, line.substr(1), {}});
    } else if (line.front() == ':') {
      if (sourceRows.empty() || sourceRows.back().coloursLineNumber != 0) {
        result.error = LineError(lineNumber, "a colour row must follow its text row");
        return result;
      }
      sourceRows.back().colours = line.substr(1);
      sourceRows.back().coloursLineNumber = lineNumber;
    } else {
      result.error = LineError(lineNumber, "a picture line starts with '|' (text) or ':' (colours)");
      return result;
    }
  }

  std::optional<std::uint8_t> current;  // the colour carried from cell to cell
  for (const SourceRow& source : sourceRows) {
    std::vector<std::uint8_t> chars;
    if (std::string error = DecodeTextRow(source.text, chars); !error.empty()) {
      result.error = LineError(source.lineNumber, error);
      return result;
    }
    if (chars.size() < source.colours.size()) chars.resize(source.colours.size(), ' ');
    if (chars.size() > static_cast<std::size_t>(kColumns)) {
      result.error = LineError(source.lineNumber, "a row has at most " + std::to_string(kColumns) + " cells");
      return result;
    }

    std::vector<DrawnCell>& row = result.drawing.rows.emplace_back();
    for (std::size_t column = 0; column < chars.size(); ++column) {
      const char key = column < source.colours.size() ? source.colours[column] : ' ';
      if (key != ' ') {
        const auto found = palette.find(key);
        if (found == palette.end()) {
          result.error = LineError(source.coloursLineNumber, std::string("unknown colour key '") + key + "'");
          return result;
        }
        current = found->second;
      }
      if (!current && chars[column] != ' ') {
        result.error = LineError(source.lineNumber, "column " + std::to_string(column + 1) + " has no colour");
        return result;
      }
      row.push_back({chars[column], current.value_or(0)});
    }
  }
  if (result.drawing.rows.size() > static_cast<std::size_t>(kRows)) {
    result.error = "a picture has at most " + std::to_string(kRows) + " rows";
  }
  return result;
}

}  // namespace pack_screen
