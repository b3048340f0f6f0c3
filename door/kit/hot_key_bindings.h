#pragma once
// The sysop's hot keys as kit initialisation binds them, by scan code:
//
//   Alt+Q 16  QuitToBbs          Alt+L 38  LockOutCaller
//   Alt+O 24  PagingOptions      Alt+N 49  ToggleSysopNext
//   Alt+S 31  ChangeSecurity     Up    72  AddMinute
//   Alt+G 34  LineNoise          Down  80  RemoveMinute
//   Alt+H 35  HangUp             Alt+F1..Alt+F10 104..113
//   Alt+J 36  DosShell                     FunctionKeyCommand 1..10
//
// Every other entry is empty, so Alt+C and Alt+E (named on the status
// line's help page) reach the door as ordinary extended keys.

#include "door/session/door_session.h"

namespace portix {

// Empties the table and makes the bindings above.
void BindDefaultHotKeys(std::array<HotKeyHandler, kHotKeyCount>& table);

}  // namespace portix
