#pragma once
// The standard line input of the local console, fed with the keys of the
// sysop's keyboard as the PC keyboard gives them (platform/local_keyboard.h:
// code page 437 characters, extended keys as NUL and a scan code).
//
// Printable characters are kept and echoed; Backspace (8) takes the last one
// back and echoes BS, blank, BS; Enter (13, or 10) ends the line and echoes CR
// LF. A 10 right after the 13 that ended the previous line is the rest of that
// Enter and is skipped. Extended keys (cursor and function keys), Esc and the
// other control characters, and characters beyond kMaxLine are dropped.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/local_key_decoder.h"

namespace credits {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLine = 127;

  struct Step {
    std::string echo;  // code page 437 bytes for the console
    bool done = false;
  };

  // Starts a new, empty line.
  void Begin();
  Step Feed(platform::PcKey key);
  // The line so far (the whole line once a Step was done), code page 437.
  const std::string& Line() const { return line_; }

 private:
  std::string line_;
  bool afterEnterCr_ = false;
};

}  // namespace credits
