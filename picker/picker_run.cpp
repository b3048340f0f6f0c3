#include "picker/picker_run.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "door/input/delay.h"
#include "door/input/status_line.h"
#include "door/kit/door_startup.h"
#include "door/output/ending_text.h"
#include "door/output/terminal_ops.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "door/session/startup_failure.h"
#include "door/session/status_page_requests.h"
#include "picker/area_readers.h"
#include "picker/area_table.h"
#include "picker/background.h"
#include "picker/command_line.h"
#include "picker/picker_config.h"
#include "picker/selection_screen.h"
#include "platform/halt.h"
#include "platform/local_console.h"

namespace zonepick {

namespace {

// Scan codes of the sysop's time keys: the arrows go to the picker, the time
// adjustments move to Ctrl-PgUp and Ctrl-PgDn.
constexpr int kUpArrow = 72;
constexpr int kDownArrow = 80;
constexpr int kCtrlPgUp = 132;
constexpr int kCtrlPgDn = 118;

// All 25 rows and the arrow keys are the picker's.
void TakeOverScreenAndKeys() {
  portix::DoorSession& s = portix::Session();
  // The bar is gone while the picker runs, not for the BBS after it.
  s.statusPageToReturn = s.exitInfo.statusPage();
  portix::ShowStatusPage(portix::kNoStatusBar);
  s.statusKeysLocked = true;
  s.hotKeyTable[kCtrlPgUp] = s.hotKeyTable[kUpArrow];
  s.hotKeyTable[kCtrlPgDn] = s.hotKeyTable[kDownArrow];
  s.hotKeyTable[kUpArrow] = nullptr;
  s.hotKeyTable[kDownArrow] = nullptr;
}

// The current group and area of the list kind in the caller's record.
struct CallerChoice {
  ListKind kind;
  std::uint16_t group() const {
    const portix::ExitInfo& e = portix::Session().exitInfo;
    return kind == ListKind::Messages ? e.msgGroup() : e.fileGroup();
  }
  void setGroup(std::uint16_t n) const {
    portix::ExitInfo& e = portix::Session().exitInfo;
    kind == ListKind::Messages ? e.setMsgGroup(n) : e.setFileGroup(n);
  }
  void setArea(std::uint16_t n) const {
    portix::ExitInfo& e = portix::Session().exitInfo;
    kind == ListKind::Messages ? e.setMsgArea(n) : e.setFileArea(n);
  }
};

void NoteListFileFailure(const ListReader& reader, std::string_view fileName) {
  portix::NoteFileFailure(fileName, ListFilePath(reader, fileName), WhyListFileFails(reader, fileName));
}

bool ReadAreas(AreaTable& table, const ListReader& reader, ListKind kind, std::uint16_t groupFilter) {
  return kind == ListKind::Messages ? ReadMessageAreas(table, reader, groupFilter)
                                    : ReadFileAreas(table, reader, groupFilter);
}

// The group list (unless skipped), then the area list of the chosen group;
// Esc in the area list goes back to the group list. Every choice goes into
// the caller's record at once. Returns when an area was chosen; ends the
// program when the caller leaves.
void Choose(std::unique_ptr<AreaTable>& table, const PickerConfig& config, const PickerOptions& options) {
  const CallerChoice choice{options.listKind};
  const ListReader reader = ReaderForCaller(config.columnWidth());
  std::uint16_t groupFilter = choice.group();
  for (;;) {
    if (!options.skipGroups) {
      table->Clear();
      if (!ReadGroups(*table, reader, options.listKind)) {
        NoteListFileFailure(reader, GroupFileName(options.listKind));
        table.reset();
        ExitWithText(kGroupsText);
      }
      const Selection group = SelectFromList(*table, config, options.centred);
      if (group.escaped) {
        table.reset();
        platform::Halt(0);
      }
      choice.setGroup(group.number);
      groupFilter = group.number;
    }
    table->Clear();
    if (!ReadAreas(*table, reader, options.listKind, groupFilter)) {
      NoteListFileFailure(reader, AreaFileName(options.listKind));
      table.reset();
      ExitWithText(kAreaText);
    }
    const Selection area = SelectFromList(*table, config, options.centred);
    if (!area.escaped) {
      choice.setArea(area.number);
      return;
    }
    if (options.skipGroups) {
      table.reset();
      platform::Halt(0);
    }
  }
}

// A BBS that starts the door from DOOR32.SYS need not be RemoteAccess: without
// its area files there is nothing to pick from, and the sysop reads why in
// the log.
void RequireAreaFiles(const PickerOptions& options) {
  const std::vector<std::string> missing =
      MissingListFiles(ReaderForCaller(0), options.listKind, options.skipGroups);
  if (missing.empty()) return;
  std::string names;
  for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
  portix::WriteLog("ZPICK: No RemoteAccess area files (" + names + "), back to the BBS.");
  ExitWithText(kNoAreaFilesText);
}

}  // namespace

void ExitWithText(std::string_view text) {
  // After the background the cursor stands where the screen ended: the text
  // starts a line of its own.
  if (platform::LocalCursor().column != 1) std::cout << "\r\n";
  portix::ShowEndingText(std::string(text) + portix::Session().raConfig.bbsName());
  portix::DelayWithKeys(1000);
  platform::Halt(0);
}

void RunPicker(std::span<const std::string_view> words) {
  portix::DoorStartup();
  TakeOverScreenAndKeys();

  const PickerOptions options = ParseCommandLine(words);
  if (portix::Session().startFromDoor32Sys) RequireAreaFiles(options);
  for (std::string_view word : options.unknownWords) portix::WriteLog(UnknownWordLogLine(word));

  const std::string configPath = portix::Session().homeDir + "ZONEPICK.CFG";
  std::string whyNot;
  auto config = ReadPickerConfig(configPath, &whyNot);
  // A configuration outside the screen is treated as unreadable: its list
  // drawing could never end.
  if (config && !config->IsUsable()) {
    whyNot = "the list does not fit the 80 x 25 screen: " + config->LayoutText();
    config.reset();
  }
  if (!config) {
    portix::NoteFileFailure("ZONEPICK.CFG", configPath, whyNot);
    ExitWithText(kConfigText);
  }

  std::unique_ptr<AreaTable> table = AreaTable::Allocate();
  if (!table) {
    portix::NoteStartupFailure("The list of areas", "not enough memory");
    ExitWithText(kMemoryText);
  }

  ShowBackground();
  Choose(table, *config, options);

  portix::ClearScreen();
  table.reset();
  platform::Halt(0);
}

}  // namespace zonepick
