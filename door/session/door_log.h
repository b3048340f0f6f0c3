#pragma once
// The BBS's system log, written in the BBS's own line format so the sysop finds
// the door's events between the BBS's:
//
//   long lines:  "> 05-Mar 14:07:09 RA03 Carrier lost."
//   short lines: "> 14:07:09  Carrier lost."   (raConfig.shortLogLines())
//
// The log is raConfig.logFileName() (or, while CONFIG.RA has named none, the
// whole default name of start-up), with its first "*N" (either case) replaced
// by the node number. Several nodes share one log: every line is opened,
// appended whole in a single write and closed, and an existing log is never
// truncated.

#include <cstdint>
#include <string>
#include <string_view>

namespace portix {

// I/O results of WriteLog, numbered as DOS numbered them.
inline constexpr int kLogAccessDenied = 5;   // the log could not be opened or created
inline constexpr int kLogWriteError = 101;   // the line could not be written

// Appends one line with text (cut to 255 characters, no output codes
// interpreted). Returns 0, or the I/O result when the line was lost; no failure
// ends the program and callers may ignore the result.
int WriteLog(std::string_view text);

// The log's file name for this node, as WriteLog opens it.
std::string LogFileName();

// The log's name until CONFIG.RA names one (or where there is none, as for a
// door started from DOOR32.SYS): the setting PORTIX_LOG when it is set,
// otherwise PORTIX.LOG in homeDir, the program's directory.
std::string DefaultLogFileName(std::string_view homeDir);

// Logs "Runtime error <code> at SSSS:OOOO within door, back to the BBS.", the
// location as two groups of four upper-case hexadecimal digits.
void ReportRuntimeError(int code, std::uint16_t segment, std::uint16_t offset);

}  // namespace portix
