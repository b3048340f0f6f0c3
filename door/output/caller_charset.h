#pragma once
// The character set of the caller's terminal, both ways. The door holds and
// interprets every text in code page 437, and a BBS terminal takes it as it
// is. A caller whose terminal speaks UTF-8 instead gets what his terminal is
// to show turned into UTF-8 (door/output/utf8_output.h), and his UTF-8 keys
// are read back as code page 437 keys (door/input/utf8_keys.h). An AVATAR
// terminal is a code page 437 terminal whatever was chosen: its codes carry
// characters and attributes as bytes.
//
// Only what the caller's terminal shows is turned: the interpreted output of
// the channel (SendShownText). The codes the door sends (colour and cursor
// sequences, AVATAR codes passed on) go out through SendText as they are, and
// the sysop's screen always holds code page 437.

#include <string_view>

namespace portix {

enum class CallerCharset { kCp437, kUtf8 };

// The charset start-up chose (kCp437 until then).
void SetCallerCharset(CallerCharset charset);
// kUtf8 when it was chosen and the caller's terminal is not AVATAR.
CallerCharset CallerCharsetInUse();

// Sends text the caller's terminal is to show in his character set: code
// page 437 as it is, or UTF-8. Like SendText, nothing goes out in local mode
// or without carrier.
void SendShownText(std::string_view text);

}  // namespace portix
