#include "credits/console.h"

#include "credits/line_editor.h"
#include "platform/halt.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/local_terminal.h"
#include "platform/wait.h"

namespace credits {

std::uint8_t WithTextColour(std::uint8_t attr, int colour) {
  std::uint8_t foreground = static_cast<std::uint8_t>(colour & 0x0F);
  if ((colour & 0xF0) != 0) foreground |= 0x80;  // colours above 15 blink
  return static_cast<std::uint8_t>((attr & 0x70) | foreground);
}

std::uint8_t WithBackground(std::uint8_t attr, int colour) {
  return static_cast<std::uint8_t>((attr & 0x8F) | ((colour & 0x07) << 4));
}

void OpenConsole() {
  platform::SetStdioIsCallerLine(false);
  platform::OpenLocalTerminal();
}

void ShowScreen() { platform::RefreshLocalScreen(); }

void SetTextColour(int colour) { platform::SetLocalTextAttr(WithTextColour(platform::LocalTextAttr(), colour)); }

void SetBackground(int colour) { platform::SetLocalTextAttr(WithBackground(platform::LocalTextAttr(), colour)); }

void ClearScreen() {
  platform::LocalClearWindow();
  platform::LocalGoto(1, 1);
  ShowScreen();
}

void CursorTo(int column, int row) {
  platform::LocalGoto(column, row);
  ShowScreen();
}

void WriteText(std::string_view text) {
  platform::LocalWriteText(text);
  ShowScreen();
}

bool KeyWaiting() { return platform::WaitLocalKey(0); }

std::string ReadLine() {
  // One editor for the whole run: it remembers a CR that ended the last line.
  static LineEditor editor;
  editor.Begin();
  for (;;) {
    // Keys are decoded as the sysop's keyboard gives them: a lone ESC (no
    // sequence follows within a moment) is the Esc key, not the start of one.
    while (const auto key = platform::TakeLocalKey()) {
      const LineEditor::Step step = editor.Feed(*key);
      if (!step.echo.empty()) platform::LocalWriteText(step.echo);
      if (step.done) {
        ShowScreen();
        return editor.Line();
      }
    }
    ShowScreen();
    if (!platform::WaitLocalKey(-1)) platform::CheckSignals();
  }
}

void Delay(int ms) {
  ShowScreen();
  platform::DelayMs(ms);
}

}  // namespace credits
