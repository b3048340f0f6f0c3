#pragma once
// The two sysop hot keys that ask the sysop something on the status line's
// rows (24 and 25, in the status colours). They read his answer from the
// local keyboard alone, with the plain keyboard read: meanwhile neither the
// session clock nor the caller's keys are served, and an extended key comes
// as NUL and then its scan code, taken as a character. Both do nothing while
// the status keys are locked (a door that needs the bar's rows), and redraw
// the status page when they are done.

namespace portix {

// Alt+O: "Paging options: Paging Hours/Off/oN. (H/O/N)". H, O or N (either
// case) stores paging state 1, 2 or 3 in PageStat.RA; Esc changes nothing;
// every other key is passed over.
void PagingOptions();

// Alt+S: "Enter new security: " with the level and a "_". The first digit
// typed starts a new level; further digits extend it while it stays within
// 65535, Backspace takes the last digit off; Enter sets the level with its
// LIMITS.RA entry (time and download limits), Esc leaves it as it was.
void ChangeSecurity();

}  // namespace portix
