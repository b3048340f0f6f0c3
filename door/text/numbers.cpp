#include "door/text/numbers.h"

#include <limits>

#include "door/text/blanks.h"
#include "door/text/padding.h"
#include "door/text/pstring.h"

namespace portix {

namespace {

// The value of a hexadecimal or decimal digit, or -1.
int DigitValue(char ch, int base) {
  int value = -1;
  if (ch >= '0' && ch <= '9') value = ch - '0';
  else if (ch >= 'A' && ch <= 'F') value = ch - 'A' + 10;
  else if (ch >= 'a' && ch <= 'f') value = ch - 'a' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::string IntToText(std::int32_t value) {
  std::string digits;
  while (value > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
  }
  return digits.empty() ? std::string("0") : digits;
}

std::optional<std::int32_t> ValText(std::string_view text) {
  std::string_view rest = text;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  int base = 10;
  if (!rest.empty() && rest.front() == '$') {
    base = 16;
    rest.remove_prefix(1);
  }
  if (rest.empty()) return std::nullopt;

  // Decimal values may reach 2^31 in magnitude (for the most negative value);
  // hexadecimal ones fill the 32-bit pattern.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  for (char ch : rest) {
    const int digit = DigitValue(ch, base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (magnitude > limit) return std::nullopt;
  }
  std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
  if (negative) pattern = 0u - pattern;
  return static_cast<std::int32_t>(pattern);
}

std::int32_t TextToInt(std::string_view text) { return ValText(StripBlanks(text)).value_or(0); }

std::string ByteToHex(std::uint8_t value) {
  return {kHexDigits[value >> 4], kHexDigits[value & 0x0F]};
}

std::uint8_t HexToByte(std::string_view text) {
  std::uint8_t value = 0;
  for (char ch : TextView(text)) {
    const int digit = DigitValue(ch, 16);
    if (digit >= 0) value = static_cast<std::uint8_t>(value * 16 + digit);
  }
  return value;
}

std::string FlagsText(std::uint8_t flags) {
  std::string text;
  for (; flags != 0; flags >>= 1) text += (flags & 1) ? 'X' : '-';
  return PadRight(text, 8, '-');
}

}  // namespace portix
