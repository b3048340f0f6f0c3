#pragma once
// The sysop's side of a key poll.
//
// A plain key goes to Session().localKeys. An extended key with scan code S:
//   F1..F7 and F10 (59..65, 68) never reach the door;
//   a key with a handler in hotKeyTable (S <= 150) runs it while
//     hotKeysEnabled, and is not stored;
//   F8 and F9 (66, 67) without a handler are not stored either;
//   any other is stored as NUL and S.
// F1..F10 then show status page S - 58, redrawn in any case, unless
// statusKeysLocked. A handler runs with hotKeysEnabled false, so a hot key
// pressed while it polls is stored as an ordinary key, and with stopKeys
// empty, so its own output is not stopped; both are put back afterwards.

#include <cstdint>

namespace portix {

// Takes at most one key from the sysop's keyboard, while localKeys has room.
void PollLocalKeyboard();

// What happens to an extended key the sysop pressed (as described above).
void HandleLocalExtendedKey(std::uint8_t scanCode);

// True once after a hot key's handler drew on the screens
// (door/output/screen_drawings.h): it showed a file, ran a program or wrote
// on the screen. A door that keeps a screen of its own draws it again at
// once: what the sysop did is his, not the door's. Cleared by the call.
bool TakeHotKeyDrewOver();

}  // namespace portix
