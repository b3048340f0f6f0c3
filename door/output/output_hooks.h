#pragma once
// Where later parts of the kit plug into the output path and the terminal
// operations. Each hook is a plain procedure pointer that the part owning the
// behaviour sets once; until then the default below applies.

#include <cstdint>
#include <string>

namespace portix {

// Ctrl+F (6) and Ctrl+K (11), the two kinds of BBS control-code pairs.
inline constexpr std::uint8_t kCtrlF = 6;
inline constexpr std::uint8_t kCtrlK = 11;

struct OutputHooks {
  // The control-code step: every character that is not part of a grave-accent
  // code. Appends to out the text ch yields (often nothing). Default:
  // BasicControlStep. Contract: unless controlPending says otherwise, a
  // character from 32 up yields itself, so the channel passes runs of such
  // characters on without calling the step.
  void (*interpretControl)(std::uint8_t ch, std::string& out);
  // True while the control-code step is inside a sequence of its own (a
  // pending pair, a collection) and must see every character. Not set: never.
  bool (*controlPending)();
  // The text one Ctrl+F or Ctrl+K pair yields, for measuring a centred line.
  // Not set: the pair is measured as its two characters.
  std::string (*controlPairText)(std::uint8_t kind, std::uint8_t ch);
  // The stop-key check before each written character; true skips it. Not
  // set: nothing is skipped.
  bool (*skipCharacter)();
  // One poll of both keyboards after every piece of output (the answer is
  // not used). Not set: nothing.
  void (*pollKeys)();
  // The next key for a line read from standard input, waiting for it: one
  // character, or 0 and then the scan code of an extended key. Default:
  // WaitForAnyKey.
  std::uint8_t (*getKey)();
  // After every screen clear: show and delete the node's message file. Not
  // set: nothing.
  void (*nodeMessagePickup)();
  // Redraws the sysop status line for a request (page + 10 forces a redraw).
  // Not set: nothing.
  void (*showStatusPage)(int request);
  // About once a second while output waits for the caller's line (a full
  // transmit buffer, the wait for it to drain): the session's own watch, its
  // clock and carrier check, which may end the program. Keys are not polled
  // meanwhile. Not set: nothing.
  void (*whileLineWaits)();
};

OutputHooks& Hooks();

// The control characters that need nothing beyond the port: Ctrl+G (7) rings
// the caller's bell only and Ctrl+Z (26) is dropped; every other character
// yields itself.
void BasicControlStep(std::uint8_t ch, std::string& out);

}  // namespace portix
