#pragma once
// The telnet protocol of a caller's line, without any I/O: the caller's bytes
// go in and come out as his data and the answers his requests call for; the
// door's bytes go in and come out in the network's form. State is kept
// between calls, so a command split across two reads is read whole.
//
// From the caller:
//   IAC IAC                  one 255 of data
//   IAC WILL/WONT/DO/DONT o  option negotiation (below); never data
//   IAC SB o ... IAC SE      a subnegotiation, dropped whole whatever its
//                            option and length: nothing of it is kept (the
//                            door uses none); an IAC inside followed by
//                            neither SE nor IAC ends it, and is read as the
//                            command it starts
//   IAC and any other byte   a command (NOP, BRK, IP, AYT, GA ...), dropped
//   CR NUL, CR LF            CR: the one CR a door expects from a modem
//                            caller (a NUL or LF after a CR is dropped, even
//                            with commands between them)
// Data never comes out longer than what went in.
//
// Options: the door offers to echo, to suppress go-ahead and to send binary
// (WILL ECHO, SGA, BINARY at Start) and asks the caller to send binary (DO
// BINARY); it agrees to his suppressing go-ahead. Every other option is
// refused, the compression of either side's stream among them: the caller's
// bytes are never read as compressed, whatever he sends. An answer goes only
// to a request that changes an option's state (an agreement to a request of
// the door's own is none), so two sides never answer each other's answers in
// a loop. Every answer is three bytes.
//
// To the caller: IAC is doubled; until the caller has agreed to take binary,
// a CR not followed by LF is sent as CR NUL. A CR that ends what was given is
// held back for the next byte (a LF in the next piece still makes CR LF) or
// for FinishEncoding.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

inline constexpr std::uint8_t kTelnetIac = 255;
inline constexpr std::uint8_t kTelnetDont = 254;
inline constexpr std::uint8_t kTelnetDo = 253;
inline constexpr std::uint8_t kTelnetWont = 252;
inline constexpr std::uint8_t kTelnetWill = 251;
inline constexpr std::uint8_t kTelnetSb = 250;
inline constexpr std::uint8_t kTelnetSe = 240;

inline constexpr std::uint8_t kTelnetBinary = 0;
inline constexpr std::uint8_t kTelnetEcho = 1;
inline constexpr std::uint8_t kTelnetSuppressGoAhead = 3;

inline constexpr std::size_t kTelnetAnswerSize = 3;

class TelnetProtocol {
 public:
  // The door's own requests, sent once when the line opens.
  void Start(std::vector<std::uint8_t>& toCaller);

  // Bytes from the caller: his data is appended to data, the answers his
  // requests call for to answers.
  void Receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data,
               std::vector<std::uint8_t>& answers);

  // The door's bytes in the network's form, appended to out.
  void Encode(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);
  // Before a write: the CR held back, when there is one.
  void FinishEncoding(std::vector<std::uint8_t>& out);
  // Output thrown away: the held CR with it.
  void DropHeldCr() { crHeld_ = false; }

  // The caller has agreed to take binary from the door.
  bool BinaryOut() const { return ours_[kTelnetBinary] == OptionState::kYes; }

 private:
  enum class OptionState : std::uint8_t { kNo, kYes, kWantYes };
  enum class InputState : std::uint8_t { kData, kIac, kOption, kSubOption, kSub, kSubIac };

  void AfterIac(std::uint8_t command);
  void Negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& answers);

  InputState input_ = InputState::kData;
  std::uint8_t verb_ = 0;     // the negotiation verb whose option comes next
  bool afterCr_ = false;      // the last data byte received was a CR
  bool crHeld_ = false;       // a CR sent last waits for the byte after it
  std::array<OptionState, 256> ours_{};    // what the door does (DO/DONT from the caller)
  std::array<OptionState, 256> his_{};     // what the caller does (WILL/WONT from him)
};

}  // namespace platform
