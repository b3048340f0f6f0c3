#include "door/output/terminal_ops.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "door/output/caller_port.h"
#include "door/output/output_channel.h"
#include "door/output/output_hooks.h"
#include "door/output/screen_drawings.h"
#include "door/output/terminal_encoding.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"
#include "platform/local_console.h"

namespace portix {

namespace {

bool Avatar() { return Session().avatar; }
bool Ansi() { return Session().ansi; }
bool Started() { return Session().started; }

void ColourChanged() {
  if (Started() && (Ansi() || Avatar())) SendColour();
}

// A plain-text terminal only moves down (line ends), right (blanks over what
// is there) and left (backspaces).
void MovePlain(int column, int row) {
  for (;;) {
    const platform::CursorPosition at = platform::LocalCursor();
    if (at.row >= row) break;
    WriteOutput("\r\n");
    if (platform::LocalCursor().row == at.row) break;  // at the window's bottom: it scrolled
  }
  const platform::CursorPosition at = platform::LocalCursor();
  if (at.column < column) WriteOutput(std::string(column - at.column, ' '));
  if (at.column > column) WriteOutput(std::string(at.column - column, '\b'));
}

}  // namespace

void SendColour() {
  const std::uint8_t current = CurrentAttr();
  const std::uint8_t remote = RemoteAttr();
  if (current == remote) return;
  if (Avatar()) {
    SetInsertMode(false);
    SendText(AvatarColourCode(remote, current));
  } else if (Ansi()) {
    SendText(AnsiColourCode(remote, current));
  }
  if (Ansi() || Avatar()) SetRemoteAttr(current);
}

namespace {

std::uint8_t WithForeground(std::uint8_t attr, std::uint8_t colour) {
  if (colour & 0xF0) colour = (colour & 0x0F) | 0x80;
  return static_cast<std::uint8_t>((attr & 0x70) | colour);
}

std::uint8_t WithBackground(std::uint8_t attr, std::uint8_t colour) {
  return static_cast<std::uint8_t>((attr & 0x8F) | ((colour & 0x07) << 4));
}

}  // namespace

void SetForeground(std::uint8_t colour) {
  SetCurrentAttr(WithForeground(CurrentAttr(), colour));
  ColourChanged();
}

void SetBackground(std::uint8_t colour) {
  SetCurrentAttr(WithBackground(CurrentAttr(), colour));
  ColourChanged();
}

void SetColours(std::uint8_t foreground, std::uint8_t background) {
  SetCurrentAttr(WithBackground(WithForeground(CurrentAttr(), foreground), background));
  ColourChanged();
}

void SetLowIntensity() {
  SetCurrentAttr(CurrentAttr() & 0xF7);
  ColourChanged();
}

void SetHighIntensity() {
  SetCurrentAttr(CurrentAttr() | 0x08);
  ColourChanged();
}

void MoveCursor(int column, int row) {
  if (!Started()) {
    platform::LocalGoto(column, row);
    return;
  }
  // Position 0 would be column or row 1 on the caller's terminal but is
  // outside the local window: both screens go to 1.
  column = std::clamp(column, 1, 80);
  row = std::clamp(row, 1, LastUsableRow());
  const platform::CursorPosition at = platform::LocalCursor();
  if (column == at.column && row == at.row) return;
  if (Avatar()) {
    SetInsertMode(false);
    SendText(AvatarCursorCode(at.column, at.row, column, row));
  } else if (Ansi()) {
    SendText(AnsiCursorCode(at.column, at.row, column, row));
  } else {
    MovePlain(column, row);
    return;
  }
  platform::LocalGoto(column, row);
}

void ClearScreen() {
  if (!Started()) {
    platform::LocalClearWindow();
    return;
  }
  std::cout.flush();
  WriteOutput(":\b \b");
  SetCurrentAttr(3);
  SetRemoteAttr(3);
  platform::LocalClearWindow();
  if (Ansi() && !Avatar()) {
    SendText("\x1B[0;36m\x1B[2J\x1B[H");
  } else {
    SetInsertMode(false);
    SendText("\x16\x01\x03\x0c");
  }
  if (Hooks().nodeMessagePickup != nullptr) Hooks().nodeMessagePickup();
}

void ClearToEol() {
  CountScreenDrawing();
  platform::LocalClearEol();
  if (!Started()) return;
  if (Avatar()) {
    SetInsertMode(false);
    SendText("\x16\x07");
  } else if (Ansi()) {
    SendText("\x1B[K");
  } else {
    const int column = platform::LocalCursor().column;
    if (column < 80) WriteOutput(std::string(80 - column, ' '));
  }
}

void RepeatOut(std::uint8_t ch, std::uint8_t count) {
  if (Avatar() && count >= 3) {
    WriteOutput(std::string{'\x19', static_cast<char>(ch), static_cast<char>(count)});
  } else {
    WriteOutput(std::string(count, static_cast<char>(ch)));
  }
}

}  // namespace portix
