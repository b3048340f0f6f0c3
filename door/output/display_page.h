#pragma once
// The page count of a paged display: lines and columns as the caller's screen
// fills, counted over the bytes written, so that the more prompt comes when a
// screenful is full.
//
// Line and column start at 1. When the column has reached 80, the next
// character counts a new line (column 0) and is not looked at otherwise; so an
// 80-character line followed by CR LF counts two lines. Otherwise: bell
// changes nothing, backspace moves back while above column 1, line feed counts
// a line, form feed starts over at line 0 and column 0, carriage return goes
// to column 1, and every other byte (escape sequences included) takes a
// column.

#include <cstdint>
#include <string_view>

namespace portix {

class DisplayPage {
 public:
  // screenLength: the lines of the caller's screen. The prompt comes when the
  // line count reaches it, so a value of 0 or 1 would never let the display
  // advance; such a value counts as 24, the common screen.
  explicit DisplayPage(std::uint16_t screenLength);

  // Walks text while the page is not full; returns the count walked, all of
  // which is to be written before the prompt.
  std::size_t Walk(std::string_view text);
  bool Full() const { return line_ == screenLength_; }
  // The caller asked for the next screenful.
  void NextPage() { line_ = 1; }

 private:
  int screenLength_;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace portix
