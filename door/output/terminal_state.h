#pragma once
// What the kit knows about both screens beyond the local console's cursor.
//
// currentAttr is the attribute of new text on the local screen and the colour
// the caller's screen is to show; it is the local console's text attribute.
// remoteAttr is the attribute the caller's terminal was last told. insertMode
// is the AVATAR insert mode of the local mirror: any AVATAR command other than
// the insert command ends it, on the caller's terminal as here.

#include <cstdint>

namespace portix {

std::uint8_t CurrentAttr();
void SetCurrentAttr(std::uint8_t attr);

std::uint8_t RemoteAttr();
void SetRemoteAttr(std::uint8_t attr);

bool InsertMode();
void SetInsertMode(bool on);

// The last row the door may use: 23 while the sysop status line holds rows 24
// and 25 (exitInfo.statusPage below 10), otherwise 25.
int LastUsableRow();

// remoteAttr 7 and insert mode off, as at program start (tests).
void ResetTerminalState();

}  // namespace portix
