#pragma once
// Start-up's choice of the caller's character set (door/output/caller_charset.h),
// as the PORTIX_CHARSET setting asks, in any letter case:
//
//   cp437   (the default, also when unset) the door's bytes as they are, for
//           BBS terminals
//   utf8    (or utf-8) UTF-8 for every caller but an AVATAR one
//   auto    asked once of a caller with ANSI and not AVATAR: his terminal is
//           told to report its cursor before and after a two-byte UTF-8
//           character (U+00E9). One column between the reports is a UTF-8
//           terminal; two columns (code page 437 draws two characters), any
//           other answer or none within half a second is code page 437. The
//           character is wiped at once (carriage return, clear to the end of
//           the line), so nothing of the question stays on his screen, and
//           the local screen never sees it. Keys he types meanwhile are kept,
//           in order, for the door (door/output/caller_port.h,
//           PutBackReceived). The BBS log names the choice: "Caller's
//           terminal: UTF-8.", "Caller's terminal: code page 437." with
//           " (no answer)", " (AVATAR)" or " (no ANSI)" before the full stop
//           where that decided it.
//
// Any other value is named in the BBS log ("PORTIX_CHARSET latin1: not cp437,
// utf8 or auto; not used.") and code page 437 stays.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace portix {

// For a remote caller whose line is open and whose emulation is known, before
// the first screen clear: chooses, and asks his terminal for auto.
void ChooseCallerCharset();

// The bytes sent to ask the terminal.
inline constexpr std::string_view kCharsetQuestion = "\r\x1B[6n\xC3\xA9\x1B[6n\r\x1B[K";
// How long the answer may take, from the question.
inline constexpr int kCharsetAnswerMs = 500;

// Reads a terminal's cursor position reports (ESC [ row ; column R) out of
// the bytes the caller sends; every other byte, and a report cut short by a
// byte that cannot go on with it, is his keys, kept in order.
class CursorReportReader {
 public:
  void Feed(std::uint8_t byte);
  // Whole reports read, oldest first: {row, column}; at most two are kept.
  int Reports() const { return reports_; }
  std::pair<int, int> Report(int index) const { return positions_[index]; }
  // Bytes that are no part of a report, with a report still unfinished.
  std::size_t KeyBytes() const { return keys_.size() + partial_.size(); }
  std::string TakeKeys();

 private:
  void Abandon();
  std::string keys_;
  std::string partial_;  // a report in progress: ESC, "[", digits and ";"
  std::pair<int, int> positions_[2]{};
  int reports_ = 0;
};

}  // namespace portix
