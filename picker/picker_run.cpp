#include "picker/picker_run.h"

#include <iostream>
#include <memory>

#include "door/input/delay.h"
#include "door/input/status_line.h"
#include "door/output/ending_text.h"
#include "door/session/door_session.h"
#include "door/kit/door_startup.h"
#include "picker/area_table.h"
#include "picker/command_line.h"
#include "picker/picker_config.h"
#include "platform/halt.h"

namespace zonepick {

namespace {

// Scan codes of the sysop's time keys: the arrows go to the picker, the time
// adjustments move to Ctrl-PgUp and Ctrl-PgDn.
constexpr int kUpArrow = 72;
constexpr int kDownArrow = 80;
constexpr int kCtrlPgUp = 132;
constexpr int kCtrlPgDn = 118;

// All 25 rows are the picker's: the status line goes and F1..F10 cannot
// bring it back.
void TakeOverLocalKeys() {
  portix::DoorSession& s = portix::Session();
  portix::ShowStatusPage(10);
  s.statusKeysLocked = true;
  s.hotKeyTable[kCtrlPgUp] = s.hotKeyTable[kUpArrow];
  s.hotKeyTable[kCtrlPgDn] = s.hotKeyTable[kDownArrow];
  s.hotKeyTable[kUpArrow] = nullptr;
  s.hotKeyTable[kDownArrow] = nullptr;
}

}  // namespace

void ExitWithText(std::string_view text) {
  portix::ShowEndingText(std::string(text) + portix::Session().raConfig.bbsName());
  portix::DelayWithKeys(1000);
  platform::Halt(0);
}

void RunPicker(std::span<const std::string_view> words) {
  portix::DoorStartup();
  TakeOverLocalKeys();

  const PickerOptions options = ParseCommandLine(words);
  (void)options;

  auto config = ReadPickerConfig(portix::Session().homeDir + "ZONEPICK.CFG");
  // A configuration outside the screen is treated as unreadable: its list
  // drawing could never end.
  if (!config || !config->IsUsable()) ExitWithText(kConfigText);

  std::unique_ptr<AreaTable> table = AreaTable::Allocate();
  if (!table) ExitWithText(kMemoryText);

  table.reset();
  platform::Halt(0);
}

}  // namespace zonepick
