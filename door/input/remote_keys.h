#pragma once
// The caller's side of a key poll: one character from the line, with what
// follows it, appended to Session().remoteKeys as PC keys ("NUL x" is the
// extended key with scan code x):
//
//   NUL x               NUL x (a terminal that sends PC scan codes); the line
//                       is asked up to 255 times for x, without waiting, and
//                       nothing is kept when it does not come
//   Ctrl+A C F G R V    NUL s, Q, t, S, I, R (Ctrl+Left, PgDn, Ctrl+Right,
//                       Del, PgUp, Ins), WordStar's keys
//   DEL (127)           NUL S (Del)
//   ESC alone           ESC, when nothing follows within 10 waits of 10 ms
//   ESC c, c not "["    ESC c
//   ESC [ A B C D H K   NUL H, P, M, K, G, O (Up, Down, Right, Left, Home, End)
//   ESC [ y, any other  ESC [ y
//   anything else       itself
//
// The third character of ESC [ is waited for without limit, with the session
// clock's step on every pass, so a hang-up or the end of the caller's time
// still ends the door. Nothing else is recognised: no parameters after
// ESC [, no sequences that begin with ESC O.

#include <cstdint>
#include <optional>

namespace portix {

// In a remote session, when a character is waiting and remoteKeys has room,
// reads it (and what follows) and appends its keys.
void PollCallerLine();

// The scan code a control character from the caller stands for.
std::optional<std::uint8_t> RemoteControlKey(std::uint8_t ch);
// The scan code of ESC [ final.
std::optional<std::uint8_t> RemoteCursorKey(std::uint8_t final);

}  // namespace portix
