#pragma once
// The texts of the credits show with their screen positions (1-based column
// and row) and text colours. Code page 437: \xFA is the middle dot, \xF8 the
// degree sign, \xFC the superscript n, \xC4 a horizontal line.

#include <cstdint>
#include <string_view>

namespace credits {

struct PlacedText {
  int column;
  int row;
  std::uint8_t colour;
  std::string_view text;
};

// Blinks under the loop image until a key is pressed.
//   .·°°ⁿ·. pReSS eNtEr tO rOLL .·ⁿ°°·.
inline constexpr PlacedText kLoopPrompt{22, 24, 12, ".\xFA\xF8\xF8\xFC\xFA. pReSS eNtEr tO rOLL .\xFA\xFC\xF8\xF8\xFA."};

//   .·°°ⁿ·^──────────%> mEmbErZ <%─────────^·ⁿ°°·.
inline constexpr PlacedText kHeader{
    16, 2, 10,
    ".\xFA\xF8\xF8\xFC\xFA^\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4%> mEmbErZ <%"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4^\xFA\xFC\xF8\xF8\xFA."};

//   ^ZiLCH^ -%> cODiNG·dOOR kiT·pORTS·aVATAR
inline constexpr PlacedText kFirstMember{17, 7, 15,
                                         "^ZiLCH^ -%> cODiNG"
                                         "\xFA"
                                         "dOOR kiT"
                                         "\xFA"
                                         "pORTS"
                                         "\xFA"
                                         "aVATAR"};
//   ^mURK^ -%> zONEPiCK·LOGS·tESTiNG
inline constexpr PlacedText kSecondMember{23, 8, 15,
                                          "^mURK^ -%> zONEPiCK"
                                          "\xFA"
                                          "LOGS"
                                          "\xFA"
                                          "tESTiNG"};
//   ^OWL^ -%> aNSi·sCREENS
inline constexpr PlacedText kThirdMember{28, 9, 15,
                                         "^OWL^ -%> aNSi"
                                         "\xFA"
                                         "sCREENS"};
inline constexpr PlacedText kThanks{17, 12, 8, "tHANX tO pAPERCLiP fOR oUR bETA tEST nODE"};
//   dEAD cARRiER sOCiETY · dOORS & tOOLS fOR rEMOTEACCESS 2.x bBSes
inline constexpr PlacedText kGroupLine{8, 21, 15,
                                       "dEAD cARRiER sOCiETY \xFA dOORS & tOOLS fOR rEMOTEACCESS 2.x bBSes"};

//   .·°°·.·°°·.- pReSS eNtEr -.·°°·.·°°·.
inline constexpr PlacedText kFinalPrompt{
    22, 23, 12, ".\xFA\xF8\xF8\xFA.\xFA\xF8\xF8\xFA.- pReSS eNtEr -.\xFA\xF8\xF8\xFA.\xFA\xF8\xF8\xFA."};

// The credits page in the order it is written.
inline constexpr PlacedText kCreditPage[] = {kHeader, kFirstMember, kSecondMember, kThirdMember, kThanks, kGroupLine};

static_assert(kLoopPrompt.text.size() == 35);
static_assert(kHeader.text.size() == 46);
static_assert(kFirstMember.text.size() == 40);
static_assert(kSecondMember.text.size() == 32);
static_assert(kThirdMember.text.size() == 22);
static_assert(kThanks.text.size() == 41);
static_assert(kGroupLine.text.size() == 63);
static_assert(kFinalPrompt.text.size() == 37);

}  // namespace credits
