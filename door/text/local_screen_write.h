#pragma once
// Direct writes to the local text screen, and the start-up facts about the
// local machine that the rest of the kit reads.
//
// On a DOS PC the kit found the text screen's segment, checked for a
// multitasker (whose shadow screen it then wrote and to which it gave back idle
// time slices), and chose between BIOS and direct video output. On Linux the
// screen is always platform::VideoMemory::Screen() and no multitasker runs
// beside the door: DesqviewPresent is always false, ReleaseTimeSlice does
// nothing (idle waits block in poll() instead of spinning), and the direct
// video switch is kept only as a setting that changes nothing visible.

#include <string_view>

namespace portix {

// Writes text into the cells of row (0..24) from column (0..79), counted from
// the top-left corner, in the local screen's current attribute
// (platform::LocalTextAttr). It neither moves the cursor, nor wraps, nor
// scrolls, nor refreshes the sysop's terminal: the text is cut to the cells
// left in the row. A row outside 0..24 or a negative column is run-time error
// 255; a column of 80 or more writes nothing.
void FastWrite(int column, int row, std::string_view text);

// Gives the rest of the time slice to a multitasker; there is none, so nothing.
void ReleaseTimeSlice();

// Runs once at program start, before the rest of the kit: the local writer
// starts on BIOS output (direct video off) and no multitasker is found.
void TextUnitStartup();

bool DesqviewPresent();

// The local writer's choice of direct video writes over BIOS output. Door
// start-up sets it from the BBS's configuration.
bool DirectVideo();
void SetDirectVideo(bool on);

}  // namespace portix
