#pragma once
// What a terminal sends for a key, turned into the key a PC keyboard gives:
// a plain character, or an extended key (NUL + scan code).
//
// Sequences handled (ESC is code 27; "m" is xterm's modifier parameter
// 1 + Shift 1 + Alt 2 + Ctrl 4):
//   Up Down Right Left  ESC [ A..D, ESC O A..D, ESC [ 1;m A..D
//   Home End            ESC [ H / F, ESC O H / F, ESC [ 1~ 7~ / 4~ 8~, ESC [ 1;m H / F
//   Ins Del PgUp PgDn   ESC [ 2~ 3~ 5~ 6~, ESC [ n;m ~
//   F1..F4              ESC O P..S, ESC [ 11~..14~, ESC [ 1;m P..S, ESC [ [ A..D
//   F5..F12             ESC [ 15~ 17~ 18~ 19~ 20~ 21~ 23~ 24~, ESC [ n;m ~, ESC [ [ E
//   rxvt forms          ESC O a..d (Ctrl+cursor), ESC [ n^ (Ctrl), ESC [ n$ (Shift)
//   Shift+Tab           ESC [ Z
//   Alt+key             ESC before a letter, digit, "-" or "=", and ESC before
//                       any sequence above (the Alt form of that key)
// A modifier picks the PC's Ctrl, Alt or Shift code of the key; with several
// held, Ctrl counts over Alt and Alt over Shift, as no PC code combines them.
//
// Where this departs from a plain byte stream: DEL (127) is Backspace (8), as
// the PC's Backspace key gives it; UTF-8 characters become their code page 437
// character and are dropped when it has none; bytes that are not UTF-8 are
// dropped. A complete escape sequence that is not in the table (CSI with its
// parameters and final byte, or SS3 and one byte) is dropped whole, so an
// unknown key never reaches the door as stray letters.
//
// An ESC is ambiguous until the next byte: the decoder reports the pending
// bytes as Partial, and the owner decides when the wait is over (Expire):
// then ESC alone is the Esc key and "ESC O" Alt+O.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct PcKey {
  bool extended = false;  // an extended key: NUL, then code as the scan code
  std::uint8_t code = 0;  // the character, or the scan code
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

// Scan codes of the keys the kit names.
namespace scan {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;   // F1..F10 are 59..68
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // ..93
inline constexpr std::uint8_t kCtrlF1 = 94;   // ..103
inline constexpr std::uint8_t kAltF1 = 104;   // ..113
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPageDown = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kCtrlPageUp = 132;
}  // namespace scan

// The scan code of Alt with a key of the main block ('a'..'z' either case,
// '0'..'9', '-', '='); empty for any other character.
std::optional<std::uint8_t> AltScanCode(char ch);

class LocalKeyDecoder {
 public:
  // Appends bytes read from the terminal. New bytes end an expired wait.
  void Feed(std::string_view bytes);
  void Feed(std::uint8_t byte) { Feed(std::string_view(reinterpret_cast<const char*>(&byte), 1)); }

  // The next key, oldest first. Empty when nothing is pending, or when the
  // pending bytes are the start of a sequence (Partial) that may still go on.
  std::optional<PcKey> Next();

  // The pending bytes begin with an unfinished sequence: Next gives nothing
  // until more bytes come or Expire is called.
  bool Partial() const;
  // The wait for the rest is over: the pending bytes are decoded as they
  // stand, until more bytes are fed.
  void Expire() { expired_ = true; }

  bool Empty() const { return pending_.empty(); }
  void Clear();

 private:
  std::string pending_;
  bool expired_ = false;
};

}  // namespace platform
