#pragma once
// Showing a text file to the caller and on the local screen, in the variant
// that suits the caller's terminal, with the BBS's more prompt and stop keys.
//
// The file's bytes go through the normal output path (std::cout), so colour
// codes, ANSI and AVATAR in it reach both screens like any other output. They
// are taken 128 at a time (read from the disk 16 KB at a time) and written in
// the largest pieces the page count allows (door/output/display_page.h); the
// file chosen for a name is door/output/display_variant.h's.
//
// A display that starts while another is active is nested: it keeps the outer
// display's stop keys and its result is 0 unless it is stopped at the more
// prompt. A top-level display sets the stop keys (door/output/stop_keys.h) for
// its time and, when it ends, waits for its output to reach the caller,
// empties the stop keys and drops the keys still waiting. Before that, a key
// still waiting becomes the result: the stop key that ended the display, or,
// with no stop keys, any key typed meanwhile. A stop key ends every display
// of the nest at once, the outer ones included, and a display does not ask
// its more prompt once a stop key has come: the prompt would not show.
//
// Nesting is bounded, so that a file which asks for itself (or two files that
// ask for each other) ends: at most kMaxDisplayNesting displays at once, and
// at most kMaxNestedDisplays files shown inside one top-level display. A
// request past either bound is dropped: it shows nothing, and nothing of it
// reaches the caller. So a top-level display sends at most 1 +
// kMaxNestedDisplays files; a file that asks for itself twice is shown
// 1 + 2 + 4 + 8 = 15 times.

#include <cstdint>
#include <string_view>

namespace portix {

// Results of DisplayFile besides the key that stopped the display.
inline constexpr std::uint8_t kDisplayShown = 0;     // shown to its end (always for a nested display)
inline constexpr std::uint8_t kDisplayNoFile = 1;    // no candidate opened; nothing shown
inline constexpr std::uint8_t kDisplayStopped = 2;   // stop answer at the more prompt

// name: a bare name (the variant and directory are chosen), or a name with a
// directory or an extension (opened exactly as given). stopKeys: the keys that
// stop the display (empty: none). paging: pause at every screenful with the
// more prompt. Returns one of the results above or the stop key as typed.
std::uint8_t DisplayFile(std::string_view name, std::string_view stopKeys, bool paging);

// A DisplayFile call is in progress (a display that starts now is nested),
// and the paging argument it was given.
bool DisplayActive();
bool DisplayPaging();

// Screens that share a header, a footer or a logo nest two or three deep;
// deeper is all but always a file that asks for itself.
inline constexpr int kMaxDisplayNesting = 4;
// Far more files than any screen is made of: a list that asks for one small
// file per line stays well within it.
inline constexpr int kMaxNestedDisplays = 255;

// For display requests inside output text while no display is active.
inline constexpr std::string_view kDefaultStopKeys = "sS";
inline constexpr bool kDefaultPaging = true;

}  // namespace portix
