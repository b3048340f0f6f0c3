#pragma once
// The kit's channel behind the standard streams. Once installed, everything
// written to std::cout passes, character by character: the stop-key check,
// the AVATAR filter, the output code interpreter (grave-accent codes, then the
// control-code step), the caller's line (in his character set,
// door/output/caller_charset.h), and the local ANSI mirror. So every
// character reaches the caller first and the local screen right after.
//
// The stop-key check, the poll of the keyboards after a piece and the
// drawing of the sysop's screen come at the pieces door/output/output_looks.h
// calls for, not at every piece. Characters that no stage before the
// caller's line takes for itself (text, escape sequences, line ends) go on
// in runs, to the caller and the local mirror alike, with the same effect as
// one by one.
//
// std::cout gets a buffer of 128 characters and unitbuf, so the channel sees
// the text of one write call (one operator<<, one write()), or a 128-character
// piece of a longer one, at a time; a piece that starts with "`c:" is centred
// first. Writing to std::cout while a piece is being interpreted (a repeated
// pattern, a plain-text cursor move, a file display) is safe: the pending
// text is taken out of the stream buffer before the work starts, so the
// nested write works on a fresh buffer. Nesting is bounded: a piece written
// 32 levels deep is dropped, on both screens.
//
// std::cin reads lines typed on either keyboard, with echo through the output
// side; a line ends with CR LF in the stream.

#include <string_view>

namespace portix {

// Puts the channel behind std::cout and std::cin, keeping what they had.
void InstallOutputChannel();
// Puts back what InstallOutputChannel found; nothing when not installed.
void RestoreOutputChannel();
bool OutputChannelInstalled();

// Writes text to std::cout in one write call: once the channel is installed,
// one piece (or 128-character pieces of a longer text) to interpret.
void WriteOutput(std::string_view text);

// Interprets and sends one piece of written text (what the stream buffer
// hands over); when the piece looks (door/output/output_looks.h), then polls
// the keyboards once.
void ChannelWrite(std::string_view pending);

// Reads one line into buffer (capacity at least 128): the typed characters, at
// most 126, then CR LF. Returns the count stored.
int ChannelReadLine(char* buffer);

}  // namespace portix
