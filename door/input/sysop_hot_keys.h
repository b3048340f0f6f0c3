#pragma once
// The sysop's hot keys that act on the call at once: ending it, the caller's
// time, the sysop-next flag and line noise. Key input runs each handler
// (door/input/local_keys.h) with further hot keys off and the stop keys
// empty; kit initialisation binds them (door/kit/hot_key_bindings.h). The
// ones that end the program do it with exit code 0 through the exit handler,
// which hands the caller's record back to the BBS.

namespace portix {

// Alt+Q: ends the door.
void QuitToBbs();

// Alt+H: in a local session ends the door at once; otherwise drops DTR, and
// the carrier watch ends the door at the next poll ("Carrier lost." logged).
void HangUp();

// Alt+L: the caller's security becomes 0; his unsent output is thrown away;
// he sees the display file LockOut (or prompt 37, "Sorry, but your access to
// this system has been suspended by the sysop.") on a cleared screen; the
// log gets "User disconnected after lockout message."; when it has reached
// him, his time left goes (used up, as far as the BBS counts), DTR drops and
// the door ends.
void LockOutCaller();

// Alt+N: the caller is flagged for the sysop next, or no longer; page 1 of
// the status line shows it ("[SN]") unless the status keys are locked.
void ToggleSysopNext();

// Up (Ctrl+PgUp in the picker): one minute more; page 1 of the status line
// unless the status keys are locked.
void AddMinute();
// Down (Ctrl+PgDn in the picker): the current minute ends now, with its
// warning and status redraw; at no time left the door ends. Ticks gathered
// toward the next minute are dropped.
void RemoveMinute();

// Alt+G: 51 characters of line noise to both screens, one at a time, mostly
// below 33, without the codes the output path acts on (1, 6, 11, 12, 17, 19,
// 22, 23, 24, 25, 26 and the grave accent).
void LineNoise();

}  // namespace portix
