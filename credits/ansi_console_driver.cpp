#include "credits/ansi_console_driver.h"

#include <algorithm>

#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace credits {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kDefaultAttr = 0x07;
constexpr int kLargestParameter = 9999;

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white) as
// PC colour numbers.
constexpr std::uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Runs action with the console's text attribute set to attr, then puts the
// console's own attribute back.
template <typename Action>
void WithConsoleAttr(std::uint8_t attr, Action action) {
  const std::uint8_t saved = platform::LocalTextAttr();
  platform::SetLocalTextAttr(attr);
  action();
  platform::SetLocalTextAttr(saved);
}

void FillCells(int column, int row, int count, std::uint8_t attr) {
  platform::VideoMemory& screen = platform::VideoMemory::Screen();
  for (int i = 0; i < count; ++i) screen.Put(column - 1 + i, row - 1, ' ', attr);
}

}  // namespace

void AnsiConsoleDriver::Feed(std::uint8_t ch) {
  switch (state_) {
    case State::kText:
      if (ch == kEsc) {
        state_ = State::kEscape;
      } else {
        WithConsoleAttr(attr_, [ch] { platform::LocalWrite(ch); });
      }
      return;
    case State::kEscape:
      if (ch == '[') {
        state_ = State::kParameters;
        parameters_.fill(0);
        parameterCount_ = 0;
      } else {
        state_ = State::kText;
        Feed(ch);
      }
      return;
    case State::kParameters:
      if (ch >= '0' && ch <= '9') {
        if (parameterCount_ == 0) parameterCount_ = 1;
        if (parameterCount_ <= kMaxParameters) {
          int& value = parameters_[parameterCount_ - 1];
          value = std::min(value * 10 + (ch - '0'), kLargestParameter);
        }
      } else if (ch == ';') {
        // An empty parameter before ';' counts as one of value 0.
        parameterCount_ = std::min(std::max(parameterCount_, 1) + 1, kMaxParameters + 1);
      } else if (ch >= 0x40 && ch <= 0x7E) {
        parameterCount_ = std::min(parameterCount_, kMaxParameters);
        state_ = State::kText;
        Perform(ch);
      } else if (ch < 0x20 || ch > 0x3F) {
        state_ = State::kText;  // not a sequence after all: dropped
      }
      return;
  }
}

int AnsiConsoleDriver::Parameter(int index, int fallback) const {
  if (index >= parameterCount_ || parameters_[index] == 0) return fallback;
  return parameters_[index];
}

void AnsiConsoleDriver::Perform(std::uint8_t final) {
  const platform::CursorPosition cursor = platform::LocalCursor();
  auto moveTo = [](int column, int row) {
    platform::LocalGoto(std::clamp(column, 1, platform::kScreenColumns), std::clamp(row, 1, platform::kScreenRows));
  };
  switch (final) {
    case 'm':
      SelectGraphicRendition();
      break;
    case 'J':
      if (Parameter(0, 0) == 2) {
        for (int row = 1; row <= platform::kScreenRows; ++row) FillCells(1, row, platform::kScreenColumns, attr_);
        platform::LocalGoto(1, 1);
      }
      break;
    case 'H':
    case 'f':
      moveTo(Parameter(1, 1), Parameter(0, 1));
      break;
    case 'A':
      moveTo(cursor.column, cursor.row - Parameter(0, 1));
      break;
    case 'B':
      moveTo(cursor.column, cursor.row + Parameter(0, 1));
      break;
    case 'C':
      moveTo(cursor.column + Parameter(0, 1), cursor.row);
      break;
    case 'D':
      moveTo(cursor.column - Parameter(0, 1), cursor.row);
      break;
    case 'K':
      FillCells(cursor.column, cursor.row, platform::kScreenColumns - cursor.column + 1, attr_);
      break;
    default:
      break;
  }
}

void AnsiConsoleDriver::SelectGraphicRendition() {
  const int count = std::max(parameterCount_, 1);  // "ESC [ m" is a reset
  for (int i = 0; i < count; ++i) {
    const int p = parameters_[i];
    if (p == 0) {
      attr_ = kDefaultAttr;
    } else if (p == 1) {
      attr_ |= 0x08;
    } else if (p == 5) {
      attr_ |= 0x80;
    } else if (p == 7) {
      attr_ = static_cast<std::uint8_t>((attr_ & 0x88) | ((attr_ & 0x07) << 4) | ((attr_ >> 4) & 0x07));
    } else if (p >= 30 && p <= 37) {
      attr_ = static_cast<std::uint8_t>((attr_ & 0xF8) | kPcColour[p - 30]);
    } else if (p >= 40 && p <= 47) {
      attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | (kPcColour[p - 40] << 4));
    }
  }
}

}  // namespace credits
