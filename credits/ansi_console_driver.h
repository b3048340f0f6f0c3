#pragma once
// The ANSI console driver behind the program's DOS standard output: it takes
// the characters written there one at a time and performs them on the local
// console, the way ANSI.SYS does on a PC. Plain characters are written at the
// console's cursor in the driver's own attribute (it starts light grey on
// black and is independent of the console's text colour, which the driver
// never changes).
//
// Sequences performed (ESC [ params final, params decimal and ';'-separated):
//   m     colours: 0 reset to light grey on black, 1 bright, 5 blink, 7 reverse,
//         30-37 foreground, 40-47 background; other parameters are ignored
//   2J    clears the whole screen in the driver's attribute, cursor home
//   H, f  cursor to row;column (1-based, default 1, kept on the screen)
//   A B C D  cursor up, down, right, left by the count (default 1), kept on the screen
//   K     clears from the cursor to the end of its line in the driver's attribute
// Any other sequence is dropped whole; an ESC not followed by '[' is dropped
// and the character after it is taken as plain text.

#include <array>
#include <cstdint>

namespace credits {

class AnsiConsoleDriver {
 public:
  // One character of output; a sequence may be split over any number of calls.
  void Feed(std::uint8_t ch);
  std::uint8_t Attr() const { return attr_; }

 private:
  enum class State { kText, kEscape, kParameters };
  static constexpr int kMaxParameters = 8;

  void Perform(std::uint8_t final);
  void SelectGraphicRendition();
  int Parameter(int index, int fallback) const;

  State state_ = State::kText;
  std::array<int, kMaxParameters> parameters_{};
  int parameterCount_ = 0;
  std::uint8_t attr_ = 0x07;
};

}  // namespace credits
