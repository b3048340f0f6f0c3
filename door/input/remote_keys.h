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
//   ESC O f             within the same wait, f one of A B C D H F P Q R S:
//                       Up, Down, Right, Left, Home, End, F1..F4 (a terminal
//                       in application mode)
//   ESC c, c not "["    ESC c (after ESC O, a character that came and is none
//                       of those is the next key of its own)
//   ESC [ f             f one of A B C D H K F @ V U: Up, Down, Right, Left,
//                       Home, End, End, Ins, PgUp, PgDn
//   ESC [ y, any other  ESC [ y
//   ESC [ p... f        parameters (digits and ";") and a final byte
//                       (40h..7Eh), read whole: n~ with the first parameter n
//                       1 or 7 Home, 2 Ins, 3 Del, 4 or 8 End, 5 PgUp, 6 PgDn,
//                       11..15 and 17..21 F1..F10; A B C D H F with modifiers
//                       (1;5C) the plain key; any other is dropped whole. A
//                       byte that is neither ends it unread: the sequence is
//                       dropped and that byte is the next key of its own.
//   128..255            from a UTF-8 terminal (door/output/caller_charset.h):
//                       the code page 437 key of a whole character, or none
//                       (door/input/utf8_keys.h); the rest of the character
//                       is taken as far as it has come, and an unfinished one
//                       goes on at the next poll. ESC (or ESC [, ESC O)
//                       before one is itself, then the character's key.
//   anything else       itself
//
// The characters after ESC [ are waited for without limit, with the session
// clock's step on every pass, so a hang-up or the end of the caller's time
// still ends the door. One poll appends at most the keys of one sequence.

#include <cstdint>
#include <optional>

namespace portix {

// In a remote session, when a character is waiting and remoteKeys has room,
// reads it (and what follows) and appends its keys. Waiting means as the
// last look at the line found it: KeyWaiting runs the session clock's step
// first, which looks at the line for its carrier.
void PollCallerLine();

// Forgets a UTF-8 character whose rest has not come (tests).
void ResetCallerUtf8();

// The scan code a control character from the caller stands for.
std::optional<std::uint8_t> RemoteControlKey(std::uint8_t ch);
// The scan code of ESC [ final, without parameters.
std::optional<std::uint8_t> RemoteCursorKey(std::uint8_t final);

}  // namespace portix
