#pragma once
// The standard line input of the local console, fed with the raw key bytes of
// the sysop's terminal (UTF-8, with ESC sequences for special keys).
//
// Printable keys are kept and echoed as code page 437 characters (keys the code
// page lacks are dropped); backspace (8 or 127) takes the last character back
// and echoes BS, blank, BS; Enter (13, or 10) ends the line and echoes CR LF. A
// 10 right after the 13 that ended the previous line is the rest of that Enter
// and is skipped. ESC sequences (cursor and function keys), other control
// bytes, and printable keys beyond kMaxLine characters are dropped.

#include <cstddef>
#include <cstdint>
#include <string>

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
  Step Feed(std::uint8_t byte);
  // The line so far (the whole line once a Step was done), code page 437.
  const std::string& Line() const { return line_; }

 private:
  enum class State { kPlain, kEscape, kControlSequence, kSingleShift, kUtf8 };

  void Append(std::uint8_t ch, Step& step);

  State state_ = State::kPlain;
  std::string line_;
  std::string utf8_;            // the bytes of a multi-byte character so far
  std::size_t utf8Length_ = 0;  // its length, from the lead byte
  bool afterEnterCr_ = false;
};

}  // namespace credits
