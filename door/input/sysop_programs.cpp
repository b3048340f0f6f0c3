#include "door/input/sysop_programs.h"

#include <array>
#include <iostream>
#include <string>

#include "door/input/status_line.h"
#include "door/language/prompt_text.h"
#include "door/node/external_command.h"
#include "door/output/display_file.h"
#include "door/output/screen_area.h"
#include "door/output/terminal_ops.h"
#include "door/session/status_page_requests.h"
#include "door/text/blanks.h"
#include "platform/local_console.h"

namespace portix {

namespace {


template <int n>
void FunctionKey() {
  FunctionKeyCommand(n);
}

constexpr std::array<HotKeyHandler, 10> kFunctionKeys = {
    FunctionKey<1>, FunctionKey<2>, FunctionKey<3>, FunctionKey<4>, FunctionKey<5>,
    FunctionKey<6>, FunctionKey<7>, FunctionKey<8>, FunctionKey<9>, FunctionKey<10>,
};

}  // namespace

void FunctionKeyCommand(int n) {
  const std::string command = StripBlanks(Session().raConfig.functionKeyCommand(n));
  if (command.empty() || command[0] == '?') return;
  if (command[0] == '#') {
    DisplayFile(command.substr(1), "sS", true);
    return;
  }
  ClearScreen();
  std::cout << PromptText(473) << "\r\n" << std::flush;
  RunExternal(command);
}

HotKeyHandler FunctionKeyHandler(int n) { return n >= 1 && n <= 10 ? kFunctionKeys[n - 1] : nullptr; }

void DosShell() {
  DoorSession& s = Session();
  std::cout << s.shellOutNotice << std::flush;
  SavedScreenArea screen = SaveScreenArea(1, 1, platform::kScreenColumns, platform::kScreenRows);
  ShowStatusPage(kNoStatusBar);
  platform::LocalClearWindow();
  RunExternal(s.raConfig.swapOnShell() ? "*C*M" : "*C", ProgramConsole::SysopsTerminal);
  RestoreScreenArea(std::move(screen));
  std::cout << s.shellBackNotice << std::flush;
}

}  // namespace portix
