#include "door/text/date_time.h"

#include <algorithm>
#include <array>

#include "door/text/numbers.h"
#include "door/text/padding.h"
#include "door/text/pstring.h"
#include "platform/clock.h"

namespace portix {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string BuiltInMonthName(int month) {
  return month >= 1 && month <= 12 ? std::string(kMonthNames[month - 1]) : std::string();
}

std::uint8_t NoCallerDateFormat() { return 0; }

std::string (*monthNameSource)(int) = BuiltInMonthName;
std::uint8_t (*callerDateFormatSource)() = NoCallerDateFormat;

std::string TwoDigits(int value) { return PadLeft(IntToText(value), 2, '0'); }

// Characters first..first+count-1 (1-based) of text, as far as it reaches.
std::string_view Piece(std::string_view text, std::size_t first, std::size_t count) {
  if (first > text.size()) return {};
  return text.substr(first - 1, count);
}

std::uint8_t PieceValue(std::string_view text, std::size_t first) {
  return static_cast<std::uint8_t>(TextToInt(Piece(text, first, 2)));
}

}  // namespace

std::string DateText() {
  const platform::DosDateTime now = platform::CurrentClock().Now();
  return TwoDigits(now.month) + '-' + TwoDigits(now.day) + '-' + TwoDigits(now.year % 100);
}

std::string TimeText(bool withSeconds, bool withHundredths) {
  const platform::DosDateTime now = platform::CurrentClock().Now();
  std::string text = TwoDigits(now.hour) + ':' + TwoDigits(now.minute);
  if (withSeconds) text += ':' + TwoDigits(now.second);
  if (withHundredths) text += '.' + TwoDigits(now.hundredths);
  return text;
}

std::string FormatDate(std::string_view date, std::uint8_t format) {
  date = date.substr(0, std::min<std::size_t>(date.size(), 8));
  const std::uint8_t month = PieceValue(date, 1);
  const std::uint8_t day = PieceValue(date, 4);
  const std::uint8_t year = PieceValue(date, 7);
  if (month < 1 || month > 12 || day < 1 || day > 31 || year > 99) return "Invalid  ";

  if (format == 0) format = callerDateFormatSource();
  if (format < 1 || format > 4) format = 4;

  const std::string mm(Piece(date, 1, 2));
  const std::string dd(Piece(date, 4, 2));
  const std::string yy(Piece(date, 7, 2));
  switch (format) {
    case 1: return dd + '-' + mm + '-' + yy + ' ';
    case 2: return mm + '-' + dd + '-' + yy + ' ';
    case 3: return yy + '-' + mm + '-' + dd + ' ';
    default: return CutText(std::string(Piece(date, 4, 3)) + MonthName(month) + std::string(Piece(date, 6, 3)));
  }
}

std::string MonthName(int month) { return monthNameSource(month); }

void SetMonthNameSource(std::string (*source)(int month)) {
  monthNameSource = source ? source : BuiltInMonthName;
}

void SetCallerDateFormatSource(std::uint8_t (*source)()) {
  callerDateFormatSource = source ? source : NoCallerDateFormat;
}

}  // namespace portix
