#pragma once
// The BBS's control codes in output text: the step of the output interpreter
// that sees every character outside a grave-accent code.
//
// Pairs: Ctrl+F (6) or Ctrl+K (11) and one character yield the caller's data,
// counters of the system, dates and language texts (ControlPairText); a pair
// without a meaning yields nothing. Ctrl+K also starts four collections, each
// taking the characters that follow until it is complete:
//   Ctrl+K [ h h    colour h h in hexadecimal, background first
//   Ctrl+K ] n n n  the language text of number n n n, written through the
//                   output channel (its colour code takes effect)
//   Ctrl+K ! name | the text file name, shown as a display request
//   Ctrl+X cmd |    a command for the external runner, when CONFIG.RA allows
//                   commands in text (otherwise Ctrl+X is dropped and the
//                   command shows as text)
// Ctrl+K X lowers DTR (hang-up) and Ctrl+K \ clears to the end of the line.
// Single characters: Ctrl+A waits for Enter on either keyboard, Ctrl+G rings
// the caller's bell only, Ctrl+W pauses a second with the session served,
// Ctrl+Z is dropped; every other character yields itself.
//
// State carries over between writes, so a pair or a collection split across
// two writes works. A collection is emptied before the text it stands for is
// written, so the nested write starts clean.
//
// Texts of the language file are yielded without their colour code: what a
// pair yields goes to both screens as it is and is not interpreted again.
//
// Text that another caller wrote (a message for the node) must not act on
// the session or the machine. Within a ControlCodeScope of ActingCodes::Dropped
// the codes that act are dropped whole, with the text they take: Ctrl+X and
// its command (when commands are allowed at all; otherwise the command shows
// as text, as anywhere), Ctrl+K ! and its file name, the hang-up Ctrl+K X, the
// wait Ctrl+A and the pause Ctrl+W. Colours, the clear to the end of the line,
// the caller's data and the language texts show as anywhere else.

#include <cstdint>
#include <memory>
#include <string>

namespace portix {

enum class ActingCodes { Performed, Dropped };

struct ControlState;

// For its lifetime the control-code step starts afresh (no pair pending, no
// collection open) and takes the codes that act as `acting` says, in whatever
// is written meanwhile, nested writes included. At its end the step is put
// back as it was before: what the text inside left open is abandoned, and a
// sequence open outside goes on as if nothing had come between.
class ControlCodeScope {
 public:
  explicit ControlCodeScope(ActingCodes acting);
  ~ControlCodeScope();
  ControlCodeScope(const ControlCodeScope&) = delete;
  ControlCodeScope& operator=(const ControlCodeScope&) = delete;

 private:
  std::unique_ptr<ControlState> outer_;
};

// One step: appends the text ch yields to out (often nothing).
void InterpretControl(std::uint8_t ch, std::string& out);

// The characters below 32 that InterpretControl yields as themselves while
// no pair or collection is pending, one bit each (bit n: character n): all
// but Ctrl+A, Ctrl+F, Ctrl+G, Ctrl+K, Ctrl+W, Ctrl+X and Ctrl+Z.
inline constexpr std::uint32_t kControlsPassedOn =
    ~((1u << 1) | (1u << 6) | (1u << 7) | (1u << 11) | (1u << 23) | (1u << 24) | (1u << 26));

// A pair is half read or a collection is open: the next character must come
// here, whatever it is.
bool ControlPending();

// The text one pair yields (kind kCtrlF or kCtrlK). Pairs that act instead
// (hang-up, clear to the end of the line, the starts of collections) yield
// nothing and do nothing here, so a centred line can be measured with it.
std::string ControlPairText(std::uint8_t kind, std::uint8_t ch);

// Forgets a pending pair and every collection (tests).
void ResetControlCodes();

}  // namespace portix
