#pragma once
// Texts the kit shows while it starts and ends: written to the door's standard
// output (the local console until the caller's channel is installed, both
// screens after) followed by a line end. Texts that end the session are also
// written to standard error, so a sysop who starts the door by hand, or a BBS
// that logs its doors' standard error, sees why it ended (unless standard
// error is the caller's line).

#include <string_view>

namespace portix {

void ShowLine(std::string_view text);
void ShowFatalLine(std::string_view text);

// Writes text to standard error, code page 437 turned into UTF-8, with a line
// end; nothing when standard error is the caller's line
// (platform/standard_error.h).
void WriteToStandardError(std::string_view text);

}  // namespace portix
