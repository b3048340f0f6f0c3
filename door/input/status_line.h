#pragma once
// The sysop status line: two lines at the bottom of the local screen (rows 24
// and 25) with one of the pages of door/input/status_pages.h, written
// straight into screen memory in the status colours of CONFIG.RA. It is the
// sysop's alone: nothing of it is sent to the caller. While a page shows, the
// door's local output keeps to rows 1-23 (the console's window), so text
// scrolls above the bar; without a bar (page 10) the window is the whole
// screen.
//
// The page shown is exitInfo.statusPage, so the BBS gets back the page the
// sysop chose last. The sysop picks pages with F1..F10 (door/input/local_keys.h);
// the session clock redraws the page every minute and keeps page 1's minutes
// and page 4's clock current in between (door/input/status_refresh.h).

namespace portix {

// request 1..10: show that page, unless it is the one shown; 11..20: redraw
// page request - 10 in any case. Any other request does nothing. Page 10
// blanks both lines in grey on black, unless the bar is already off. The
// values have names in door/session/status_page_requests.h.
void ShowStatusPage(int request);

}  // namespace portix
