#pragma once
// Texts with which the door gives up and ends: shown the way the door shows
// all its text, and also written to standard error, so that a sysop who starts
// the door from a shell, or a BBS that logs its doors' standard error, sees
// why it ended.

#include <string_view>

namespace portix {

// Writes text to the door's output (output codes performed; both screens once
// the channel is installed) and its visible characters, with a line end, to
// standard error.
void ShowEndingText(std::string_view text);

}  // namespace portix
