#pragma once
// One run of the picker: start the door, read the command line and
// ZONEPICK.CFG, take the selection table, show the background, let the caller
// choose a group (unless AREA) and then one of its areas, and end. The choice
// goes into the caller's record as it is made: the group when a group is
// chosen, the area when an area is; Esc in the area list goes back to the
// group list, Esc in the first list shown ends the run. Every end goes through
// the kit's halt, so the caller's record always goes back to the BBS.

#include <span>
#include <string_view>

namespace zonepick {

[[noreturn]] void RunPicker(std::span<const std::string_view> words);

// Shows text and the BBS's name on a line of their own (also on standard
// error), waits a second with
// the session serviced and ends the program with exit code 0.
[[noreturn]] void ExitWithText(std::string_view text);

inline constexpr std::string_view kConfigText = "`a15:\xFE `a7:Could not read config file, returning to `a14:";
inline constexpr std::string_view kMemoryText = "`a15:\xFE `a7:Not enough memory, returning to `a14:";
inline constexpr std::string_view kGroupsText = "`a15:\xFE `a7:Could not read groups file, returning to `a14:";
inline constexpr std::string_view kAreaText = "`a15:\xFE `a7:Could not read area file, returning to `a14:";
inline constexpr std::string_view kNoAreaFilesText =
    "`a15:\xFE `a7:This door needs the area files of a RemoteAccess BBS, returning to `a14:";

}  // namespace zonepick
