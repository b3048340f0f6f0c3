#pragma once
// The texts of the sysop status line's ten pages, two lines each: the upper
// line (screen row 24) and the lower one (row 25).
//
//   1  the caller, his speed and the node, paging, security, time left and
//      terminal (the blinking "[WANTS CHAT]" is drawn over the lower line)
//   2  phones, last and first call, times called, age, birth date
//   3  uploads, downloads and the four flag sets
//   4  last caller and system calls with the clock, the next event, the
//      sysop's comment
//   5  messages posted, high message read, language and user group, credit
//      and handle
//   6  what the bar is, and the keys that switch it
//   7  the caller's EMSI software, version and requests
//   8  an empty bar        9  the sysop's keys        10  no bar at all
//
// Fields stand at fixed columns (0-based) unless the text before them is
// longer; each line is at most 80 characters. Dates show as DD-Mon-YY.

#include <cstdint>
#include <string>

namespace portix {

struct StatusPageLines {
  std::string upper;
  std::string lower;
};

// The texts of page 1..10 for the session as it is now (page 1 reads the
// paging state, page 4 the clock). Empty lines for any other page.
StatusPageLines StatusPageText(int page);

// The caller's age in whole years from his birth date (MM-DD-YY) and today's
// date. Only two-digit years are compared: 0 for a birth date that is not a
// date, or whose year is not below this year's two digits.
std::uint8_t CallerAge();

}  // namespace portix
