#pragma once
// The sysop's hot keys that run something: the BBS's Alt+F1..Alt+F10
// commands of CONFIG.RA and the sysop's shell (Alt+J).

#include "door/session/door_session.h"

namespace portix {

// Function-key command n (1..10), without its blanks: nothing when it is
// empty or starts with "?"; "#NAME" shows the text file NAME (stop keys S
// and s, with the more prompt); any other command runs with RunExternal on a
// cleared screen after prompt 473.
void FunctionKeyCommand(int n);

// The handler of Alt+F<n> (n = 1..10) for the hot-key table.
HotKeyHandler FunctionKeyHandler(int n);

// Alt+J: the caller is told (shellOutNotice), the sysop's screen is saved and
// cleared without the bar, and the command interpreter runs on the sysop's
// terminal (never on the caller's line; on a node without a sysop's terminal
// it gets nothing to read and ends at once), through the exec hook when
// CONFIG.RA asks for swapping on shell. Then the screen with its bar comes
// back and the caller is told (shellBackNotice).
void DosShell();

}  // namespace portix
