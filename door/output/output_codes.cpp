#include "door/output/output_codes.h"

#include "door/output/output_hooks.h"
#include "door/output/terminal_ops.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"
#include "platform/local_console.h"

namespace portix {

namespace {

constexpr char kGrave = '`';
constexpr std::size_t kMaxCode = 10;

std::string codeBuffer;

char UpperAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; }

bool IsCodeLetter(char upper) {
  return (upper >= 'A' && upper <= 'H') || upper == 'L' || upper == 'S' || upper == 'X' || upper == 'Y';
}

bool IsParameterChar(char ch) { return ch == '+' || ch == ',' || ch == '-' || (ch >= '0' && ch <= '9'); }

bool IsCodeChar(char upper) { return IsParameterChar(upper) || upper == ':' || upper == kGrave || IsCodeLetter(upper); }

// An optional sign and decimal digits; 0 when empty or not a number.
int Number(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  int value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

bool IsRelative(std::string_view text) { return !text.empty() && (text[0] == '+' || text[0] == '-'); }

// Values for the terminal operations are bytes.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// A coordinate of X, Y and G: absolute, or relative to `current`; below 1 is 1.
int Coordinate(std::string_view text, int current) {
  int value = IsRelative(text) ? current + Number(text) : Number(text);
  return Byte(value < 1 ? 1 : value);
}

void Perform(std::string_view body) {
  const char letter = UpperAscii(body[0]);
  const std::string_view params = body.substr(1);
  const platform::CursorPosition at = platform::LocalCursor();
  const std::size_t comma = params.find(',');
  switch (letter) {
    case 'A':
      if (Session().ansi || Session().avatar) {
        SetCurrentAttr(Byte(Number(params)));
        SendColour();
      }
      break;
    case 'B': SetBackground(Byte(Number(params))); break;
    case 'F': SetForeground(Byte(Number(params))); break;
    case 'H': SetHighIntensity(); break;
    case 'L': SetLowIntensity(); break;
    case 'E': ClearToEol(); break;
    case 'S': ClearScreen(); break;
    case 'X': MoveCursor(Coordinate(params, at.column), at.row); break;
    case 'Y': MoveCursor(at.column, Coordinate(params, at.row)); break;
    case 'G':
      // Without a comma there are no coordinates: the code does nothing.
      if (comma != std::string_view::npos) {
        MoveCursor(Coordinate(params.substr(0, comma), at.column), Coordinate(params.substr(comma + 1), at.row));
      }
      break;
    case 'D':
      if (comma != std::string_view::npos) {
        RepeatOut(Byte(Number(params.substr(0, comma))), Byte(Number(params.substr(comma + 1))));
      }
      break;
    default:  // C: centring happens before the piece is interpreted
      break;
  }
}

void InterpretCode(std::uint8_t ch, std::string& out) {
  const char c = static_cast<char>(ch);
  const char upper = UpperAscii(c);
  if (!IsCodeChar(upper)) {
    out += codeBuffer;
    out += c;
    codeBuffer.clear();
    return;
  }
  if (codeBuffer.size() < kMaxCode) codeBuffer += c;
  if (codeBuffer.size() == 2 && !IsCodeLetter(upper)) {
    out += codeBuffer == "``" ? std::string_view("`") : std::string_view(codeBuffer);
    codeBuffer.clear();
    return;
  }
  if (codeBuffer.size() > 2 && !IsParameterChar(codeBuffer.back()) && codeBuffer.back() != ':') {
    out += codeBuffer;
    codeBuffer.clear();
    return;
  }
  if (c == ':') {
    // The body lies between the grave accent and the last character kept,
    // which is the colon unless the code overflowed.
    const std::string body = codeBuffer.substr(1, codeBuffer.size() - 2);
    codeBuffer.clear();
    if (!body.empty()) Perform(body);
  }
}

}  // namespace

void InterpretChar(std::uint8_t ch, std::string& out) {
  if (!codeBuffer.empty() || ch == kGrave) {
    InterpretCode(ch, out);
    return;
  }
  Hooks().interpretControl(ch, out);
}

bool OutputCodeOpen() { return !codeBuffer.empty(); }

bool StartsWithCentring(std::string_view text) {
  return text.size() >= 3 && text[0] == kGrave && UpperAscii(text[1]) == 'C' && text[2] == ':';
}

std::string VisibleText(std::string_view text) {
  std::string visible;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != kGrave) {
      visible += text[i++];
      continue;
    }
    ++i;
    while (i < text.size() && (IsParameterChar(text[i]) || IsCodeLetter(UpperAscii(text[i])))) ++i;
    if (i < text.size() && text[i] == ':') ++i;
  }
  std::string shown;
  for (std::size_t i = 0; i < visible.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(visible[i]);
    if ((ch == kCtrlF || ch == kCtrlK) && i + 1 < visible.size() && Hooks().controlPairText != nullptr) {
      shown += Hooks().controlPairText(ch, static_cast<std::uint8_t>(visible[++i]));
    } else {
      shown += visible[i];
    }
  }
  return shown;
}

int CentringColumn(std::string_view text) {
  const std::string measured = VisibleText(text);
  std::string_view line = measured;
  line = line.substr(0, line.find('\n'));
  line = line.substr(0, line.find('\r'));
  const int length = static_cast<int>(line.size());
  return length <= 80 ? 41 - length / 2 : 1;
}

void ResetOutputCodes() { codeBuffer.clear(); }

}  // namespace portix
