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
  // InterpretControl, the BBS's control codes. Contract: unless
  // controlPending says otherwise, a character from 32 up yields itself, and
  // so does each character below 32 that controlsPassedOn names, so the
  // channel passes runs of such characters on without calling the step.
  void (*interpretControl)(std::uint8_t ch, std::string& out);
  // The characters below 32 that interpretControl yields as themselves (bit
  // n: character n); set with it. Default: kControlsPassedOn
  // (door/output/control_codes.h).
  std::uint32_t controlsPassedOn;
  // True while the control-code step is inside a sequence of its own (a
  // pending pair, a collection) and must see every character. Not set: never.
  // Default: ControlPending.
  bool (*controlPending)();
  // The text one Ctrl+F or Ctrl+K pair yields, for measuring a centred line.
  // Not set: the pair is measured as its two characters. Default:
  // ControlPairText.
  std::string (*controlPairText)(std::uint8_t kind, std::uint8_t ch);
  // The stop-key check before a written character, whenever stopCheckDue
  // says it is due; true skips the character. Not set: nothing is skipped.
  // Default: StopKeyStep (door/output/stop_keys.h).
  bool (*skipCharacter)();
  // Whether skipCharacter must see the characters from here on: asked with
  // newPiece at the start of each written piece that looks for keys
  // (door/output/output_looks.h), and without it at the start of the other
  // pieces and after every character skipCharacter saw or that a stage
  // before the caller's line took for itself. While it answers false, runs of characters go on
  // whole without skipCharacter; so it must cost no system call unless
  // newPiece. Not set: always. Default: StopCheckDue
  // (door/output/stop_keys.h).
  bool (*stopCheckDue)(bool newPiece);
  // One poll of both keyboards after every piece of output (the answer is
  // not used). Not set: nothing.
  void (*pollKeys)();
  // One poll of both keyboards: true when a key is waiting. Never blocks.
  // Default: AnyKeyWaiting.
  bool (*keyWaiting)();
  // The next key, waiting for it: one character, or 0 and then the scan code
  // of an extended key. Default: WaitForAnyKey.
  std::uint8_t (*getKey)();
  // A key taken in by an earlier poll waits, and takeKeyTakenIn returns it
  // as getKey would, both without a poll: the stop-key step judges the keys
  // that wait one per character at no system call. Not set: the step polls.
  bool (*keyTakenIn)();
  std::uint8_t (*takeKeyTakenIn)();
  // Puts the key getKey returned last back in front of the keys waiting, so
  // that it is read again next. Default: PutBackAnyKey.
  void (*putBackKey)(std::uint8_t key);
  // After every screen clear: show and delete the node's message file. Not
  // set: nothing.
  void (*nodeMessagePickup)();
  // Redraws the sysop status line for a request (page + 10 forces a redraw).
  // Not set: nothing.
  void (*showStatusPage)(int request);
  // Waits ms milliseconds, serving the session meanwhile (Ctrl+W in text).
  // Default: a plain delay.
  void (*delayWithKeys)(std::uint32_t ms);
  // Runs a command line given in output text (Ctrl+X ... |) with the external
  // command runner; the local screen around it is taken care of by the
  // caller. Not set: the command is dropped.
  void (*runCommand)(const std::string& commandLine);
  // About once a second while output waits for the caller's line (a full
  // transmit buffer, the wait for it to drain): the session's own watch, its
  // clock and carrier check, which may end the program. Keys are not polled
  // meanwhile. Not set: nothing.
  void (*whileLineWaits)();
};

OutputHooks& Hooks();

}  // namespace portix
