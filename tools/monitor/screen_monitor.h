#pragma once
// zonepick-monitor: the sysop's screen of a running door, for a node without
// a console. It draws the door's PORTIX_VIDEO file on the terminal it runs
// in (code page 437 as UTF-8, the 16 PC colours), redrawn as it changes, and
// passes the keys typed there, unchanged, into the door's PORTIX_KEYS FIFO,
// where the door reads them as its sysop's keyboard: hot keys, status pages
// and all.
//
// Ctrl+] ends the monitor; the door goes on. A terminal of 26 rows or more
// says so below the screen. The door tells of changes of its screen with a
// write to the file, which the monitor hears through a watch on the file's
// directory: it sleeps until one comes, and looks on its own only every
// kWatchedRefreshMs (a door that does not tell, a changed terminal size), so
// a node where nothing happens costs next to nothing. Where the directory
// cannot be watched, the screen is looked at every kRefreshMs (a copy of 4000
// bytes and a comparison), and every kQuietRefreshMs once it has not changed
// for kQuietAfterMs. Only the cells that changed are drawn. Keys typed while
// no door reads the FIFO are dropped with a bell. The monitor watches the
// file, not a process: when the node's next door starts, it shows that one,
// and a monitor started before the node's first door shows a blank screen
// until the door creates the file. A door holds its screen file's lock while
// it runs (platform/video_memory.h); a picture no door holds is marked, on the
// row below the screen (26) or over its last row on a terminal of 25, as the
// screen of a door that has ended (or of none yet), until the next one starts.

#include <string>

namespace monitor {

inline constexpr int kWatchedRefreshMs = 1000;
inline constexpr int kRefreshMs = 50;
inline constexpr int kQuietAfterMs = 2000;
inline constexpr int kQuietRefreshMs = 200;
inline constexpr char kQuitKey = 0x1D;  // Ctrl+]

// Runs until Ctrl+], the end of the terminal or a termination signal; ends
// the program. Returns only when it cannot start, with the reason in *error.
void RunScreenMonitor(const std::string& videoFile, const std::string& keysFifo, std::string* error);

}  // namespace monitor
