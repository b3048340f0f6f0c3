#pragma once
// Whether callers may page the sysop. The BBS keeps the sysop's choice in
// PageStat.RA, a text file whose first line is the state in decimal; a BBS
// on several lines may keep one in each node's directory (where the caller's
// EXITINFO.BBS lies), which the door then reads and writes, and otherwise it
// lies in the system directory. The states:
//   1 during the paging hours of CONFIG.RA (one start and end time a weekday)
//   2 never
//   3 at all hours
// The file outlives the door; the door reads it whenever the status line
// asks and writes it only when the sysop chooses another state.

#include <cstdint>

namespace portix {

inline constexpr std::uint8_t kPageDuringHours = 1;
inline constexpr std::uint8_t kPageNever = 2;
inline constexpr std::uint8_t kPageAlways = 3;

// The stored state, kept to 8 bits. A missing file, or a first line that is
// not wholly a number (leading spaces allowed, nothing after the digits),
// reads as kPageDuringHours.
std::uint8_t ReadPageStat();

// Replaces the file with the state and CR LF. A file that cannot be created
// or written ends the door as a run-time error.
void WritePageStat(std::uint8_t state);

// Whether a caller may page now. Between the day's start and end times
// (HH:MM, compared as text, both bounds excluded); when the end is not after
// the start, the hours run past midnight. A state other than 2 and 3 is taken
// as the paging hours, as a missing file is.
bool PagingAllowed();

}  // namespace portix
