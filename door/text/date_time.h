#pragma once
// The date and time of day as the BBS writes them, read from the current clock
// (platform::CurrentClock) at the moment of the call.
//
// The month names of format 4 and the caller's own date format (format 0) belong
// to the language texts and the caller's record, which build on this unit; they
// come in through the two sources below, which those parts install.

#include <cstdint>
#include <string>
#include <string_view>

namespace portix {

// "MM-DD-YY": month, day and year modulo 100, two digits each.
std::string DateText();

// "HH:MM" on the 24-hour clock, then ":SS" when withSeconds, then ".hh"
// (hundredths) when withHundredths; the two flags are independent.
std::string TimeText(bool withSeconds, bool withHundredths);

// A date in the form DateText gives, in one of the caller's date formats:
//   1 "DD-MM-YY ", 2 "MM-DD-YY ", 3 "YY-MM-DD ", 4 "DD-Mon-YY" (no blank);
//   0 the caller's own format; a format that is then not 1..4 means 4.
// "Invalid  " unless month is 1..12, day 1..31 and year 0..99; the calendar
// is not checked (02-31-99 passes). The pieces are copied from the text.
std::string FormatDate(std::string_view date, std::uint8_t format);

// The short name of month 1..12 ("Jan" .. "Dec" unless a source is installed).
std::string MonthName(int month);

// Installs the source of month names; nullptr restores the built-in names.
void SetMonthNameSource(std::string (*source)(int month));

// Installs the source of the caller's date format (used for format 0); nullptr
// restores the default, which answers 0.
void SetCallerDateFormatSource(std::uint8_t (*source)());

}  // namespace portix
