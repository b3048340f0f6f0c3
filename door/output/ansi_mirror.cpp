#include "door/output/ansi_mirror.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>

#include "door/output/terminal_encoding.h"
#include "door/output/terminal_state.h"
#include "door/output/text_scan.h"
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace portix {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kMaxParams = 100;

bool ansiState = false;
bool bracketSeen = false;     // the sequence in progress has had its "["
bool privateSequence = false;  // ... and a private marker after it
std::array<int, kMaxParams + 1> ansiParams{};  // 1-based
int paramCount = 0;                            // may pass kMaxParams; the rest is ignored
// Parameters above this number are all 0: a "[" clears only those up to it.
int paramsUsed = 0;
platform::CursorPosition savedCursor{0, 0};  // restoring before any save goes nowhere

int Param(int number) { return number <= kMaxParams ? ansiParams[number] : 0; }

// A count for a move or a line operation: parameter 1, or 1 without parameters.
int CountParam() { return paramCount == 0 ? 1 : Param(1); }

void ShiftLineRight() {
  const platform::CursorPosition at = platform::LocalCursor();
  platform::VideoMemory& screen = platform::VideoMemory::Screen();
  const int row = at.row - 1;
  for (int column = 79; column >= at.column; --column) {
    screen.Put(column, row, screen.Char(column - 1, row), screen.Attr(column - 1, row));
  }
}

// What a colour parameter does to the attribute: the bits it keeps and
// those it sets (25, which takes the caller's foreground, aside; from 48 up
// nothing). Parameters never pass 255.
struct ColourChange {
  std::uint8_t keep = 0xFF;
  std::uint8_t set = 0;
};

constexpr std::array<ColourChange, 256> kColourChanges = [] {
  std::array<ColourChange, 256> changes{};
  changes[0] = {0x00, 0x07};
  changes[1] = {0xFF, 0x08};
  changes[2] = changes[22] = {0xF7, 0x00};
  changes[4] = {0x70, 0x01};
  changes[5] = {0xFF, 0x80};
  changes[7] = {0x00, 0x70};
  changes[8] = {0x00, 0x00};
  changes[24] = {0x70, 0x07};
  changes[27] = {0x00, 0x07};
  for (int colour = 0; colour < 8; ++colour) {
    changes[30 + colour] = {0xF8, kAnsiColourMap[colour]};
    changes[40 + colour] = {0x8F, static_cast<std::uint8_t>(kAnsiColourMap[colour] << 4)};
  }
  return changes;
}();

std::uint8_t ApplyColour(std::uint8_t attr, int p) {
  if (p == 25) return (attr & 0x70) | (RemoteAttr() & 0x0F);
  const ColourChange change = kColourChanges[static_cast<std::size_t>(p) & 0xFF];
  return static_cast<std::uint8_t>((attr & change.keep) | change.set);
}

void Perform(std::uint8_t ch) {
  switch (ch) {
    case 'H':
    case 'f': {
      const int row = Param(1) == 0 ? 1 : Param(1);
      const int column = Param(2) == 0 ? 1 : Param(2);
      platform::LocalGoto(column, row);
      break;
    }
    case 'A': {
      const platform::CursorPosition at = platform::LocalCursor();
      if (CountParam() < at.row) platform::LocalGoto(at.column, at.row - CountParam());
      break;
    }
    case 'B': {
      const platform::CursorPosition at = platform::LocalCursor();
      platform::LocalGoto(at.column, at.row + CountParam());
      break;
    }
    case 'C': {
      const platform::CursorPosition at = platform::LocalCursor();
      platform::LocalGoto(at.column + CountParam(), at.row);
      break;
    }
    case 'D': {
      const platform::CursorPosition at = platform::LocalCursor();
      if (CountParam() < at.column) platform::LocalGoto(at.column - CountParam(), at.row);
      break;
    }
    case 'J':
      if (Param(1) == 2) platform::LocalClearWindow();
      break;
    case 'K':
      platform::LocalClearEol();
      break;
    case 'L':
    case 'M':
      for (int i = 0, n = CountParam(); i < n; ++i) {
        if (ch == 'L') {
          platform::LocalInsertLine();
        } else {
          platform::LocalDeleteLine();
        }
      }
      break;
    case 'm': {
      if (paramCount == 0) paramCount = 1;
      std::uint8_t attr = CurrentAttr();
      for (int i = 1; i <= paramCount && i <= kMaxParams; ++i) attr = ApplyColour(attr, ansiParams[i]);
      SetCurrentAttr(attr);
      SetRemoteAttr(attr);
      break;
    }
    case 's':
      savedCursor = platform::LocalCursor();
      break;
    case 'u':
      platform::LocalGoto(savedCursor.column, savedCursor.row);
      break;
    default:
      break;
  }
}

// What a "[" does to the parameters: those the sequence before used become
// 0 (the rest are). A sequence mostly has a few parameters: four are cleared
// without a call.
void ClearParams(int used) {
  if (used <= 4) {
    ansiParams[1] = ansiParams[2] = ansiParams[3] = ansiParams[4] = 0;
  } else {
    std::fill(ansiParams.begin() + 1, ansiParams.begin() + 1 + used, 0);
  }
}

void StartSequence() {
  ansiState = true;
  bracketSeen = false;
  privateSequence = false;
}

// The characters of a sequence in progress (ansiState), none of them ESC,
// from at on until the sequence ends or the text does; returns where it
// stopped. The count and the parameters used are kept in locals meanwhile.
const std::uint8_t* SequenceSteps(const std::uint8_t* at, const std::uint8_t* const end) {
  int count = paramCount;
  int used = paramsUsed;
  while (at < end) {
    const std::uint8_t ch = *at++;
    if (ch >= '0' && ch <= '9') {
      if (count == 0) count = 1;
      if (count > kMaxParams) continue;
      if (count > used) used = count;
      const int value = ansiParams[count] * 10 + (ch - '0');
      if (value > 255) {
        ansiState = false;
        break;
      }
      ansiParams[count] = value;
      continue;
    }
    if (ch == ';') {
      if (count == 0) count = 1;
      if (count <= kMaxParams) ++count;
      continue;
    }
    if (ch == '[') {
      count = 0;
      ClearParams(used);
      used = 0;
      bracketSeen = true;
      continue;
    }
    // ESC [ ? 25 l and the like: modes of the caller's terminal, nothing on
    // the local screen. Without the "[", ESC = and ESC > are whole sequences.
    if (bracketSeen && (ch == '?' || ch == '=' || ch == '<' || ch == '>')) {
      privateSequence = true;
      continue;
    }
    ansiState = false;
    paramCount = count;
    paramsUsed = used;
    if (!privateSequence) Perform(ch);
    return at;
  }
  paramCount = count;
  paramsUsed = used;
  return at;
}

// The state a sequence read whole leaves, as SequenceSteps leaves it at the
// final byte.
void EndWholeSequence(int count, int used) {
  paramCount = count;
  paramsUsed = used;
  ansiState = false;
  bracketSeen = true;
  privateSequence = false;
}

// Plain sequences read whole lately, by their bytes from the "[" to the
// final byte: a screen uses a few colour and position codes over and over,
// and one met again takes its parameters, and a colour code its whole
// change of the attribute, from here instead of being read again. A
// sequence of at most 16 bytes (all in view) is kept, in the place its bytes
// give it.
struct KnownSequence {
  static constexpr std::size_t kMostBytes = 16;
  std::size_t length = 0;  // 0: none
  std::array<std::uint8_t, kMostBytes> bytes{};
  int count = 0;
  int used = 0;
  std::array<int, kMostBytes> params{};  // parameters 1..16, 0 past used
  // A colour code without 25 changes the attribute as one ColourChange.
  bool colourChange = false;
  ColourChange change;
};

constexpr std::size_t kKnownSequences = 32;
std::array<KnownSequence, kKnownSequences> knownSequences;

// Keeps a sequence of length bytes from start just read whole, its
// parameters (at most 16) in place.
void Remember(KnownSequence& known, const std::uint8_t* start, std::size_t length, int count, int used,
              std::uint8_t final) {
  known.length = length;
  std::copy(start, start + KnownSequence::kMostBytes, known.bytes.begin());
  known.count = count;
  known.used = used;
  std::copy(ansiParams.begin() + 1, ansiParams.begin() + 1 + KnownSequence::kMostBytes, known.params.begin());
  known.colourChange = final == 'm';
  known.change = ColourChange{};
  for (int i = 1; known.colourChange && i <= std::max(count, 1); ++i) {
    const int p = ansiParams[static_cast<std::size_t>(i)];
    // 25 takes the caller's foreground: no fixed change.
    known.colourChange = p != 25;
    const ColourChange next = kColourChanges[static_cast<std::size_t>(p) & 0xFF];
    known.change.keep &= next.keep;
    known.change.set = static_cast<std::uint8_t>((known.change.set & next.keep) | next.set);
  }
}

#if defined(__SSE2__)
// Where a sequence that may be plain ends, from the sixteen bytes at its
// "[": the length to its final byte (the first after the "[" that is not a
// digit or ";"), 0 when there is none among them.
std::size_t PlainLength(__m128i bytes) {
  const __m128i fromZero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
  const __m128i separator = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(';'));
  const auto parameterBytes = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(digit, separator)));
  const unsigned others = ~parameterBytes & 0xFFFEu;  // the "[" aside
  return others == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(others)) + 1;
}
#endif

// A sequence just past its ESC that is all in view and plain: "[", digits
// and ";" only, at most kMaxParams parameters, none past 255, a final byte
// that is not a grave accent (a stage may take that one). It is read in one
// go, to the same parameters and the same action as SequenceSteps gives it
// character by character, and the returned place is past it. Null for any
// other, which SequenceSteps then reads from its "[" on: the parameters
// written here meanwhile count as used, so that its "[" clears them.
const std::uint8_t* WholeSequence(const std::uint8_t* at, const std::uint8_t* const end) {
  if (at == end || *at != '[') return nullptr;
  const std::uint8_t* const start = at;
  KnownSequence* known = nullptr;
#if defined(__SSE2__)
  std::size_t length = 0;
  if (end - at >= static_cast<std::ptrdiff_t>(KnownSequence::kMostBytes)) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    length = PlainLength(bytes);
    if (length != 0) {
      known = &knownSequences[(length * 7 + at[length - 1] * 3 + at[length - 2] * 5 + at[1]) % kKnownSequences];
      const auto same = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_cmpeq_epi8(bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(known->bytes.data())))));
      const unsigned wanted = (1u << length) - 1;
      if (known->length == length && (same & wanted) == wanted) {
        if (paramsUsed > static_cast<int>(KnownSequence::kMostBytes)) ClearParams(paramsUsed);
        std::copy(known->params.begin(), known->params.end(), ansiParams.begin() + 1);
        if (!known->colourChange) {
          EndWholeSequence(known->count, known->used);
          Perform(at[length - 1]);
          return at + length;
        }
        // What Perform does for "m", its parameters' changes taken at once.
        EndWholeSequence(std::max(known->count, 1), known->used);
        const auto attr = static_cast<std::uint8_t>((CurrentAttr() & known->change.keep) | known->change.set);
        SetCurrentAttr(attr);
        SetRemoteAttr(attr);
        return at + length;
      }
    }
  }
#endif
  ClearParams(paramsUsed);
  int count = 0;
  int used = 0;
  const auto notPlain = [&used]() -> const std::uint8_t* {
    paramsUsed = used;
    return nullptr;
  };
  for (++at; at < end;) {
    std::uint8_t ch = *at;
    if (ch >= '0' && ch <= '9') {
      if (count == 0) count = 1;
      used = count;
      int value = 0;
      do {
        value = value * 10 + (ch - '0');
        if (value > 255 || ++at == end) return notPlain();
        ch = *at;
      } while (ch >= '0' && ch <= '9');
      ansiParams[static_cast<std::size_t>(count)] = value;
      continue;
    }
    if (ch == ';') {
      if (count == 0) count = 1;
      if (++count > kMaxParams) return notPlain();
      ++at;
      continue;
    }
    if (ch < 32 || ch == '[' || ch == '`' || ch == '?' || ch == '=' || ch == '<' || ch == '>') return notPlain();
    if (known != nullptr && count <= static_cast<int>(KnownSequence::kMostBytes)) {
      Remember(*known, start, static_cast<std::size_t>(at + 1 - start), count, used, ch);
    }
    EndWholeSequence(count, used);
    Perform(ch);
    return at + 1;
  }
  return notPlain();
}

void DrawCharacter(std::uint8_t ch, bool insertMode) {
  if (insertMode && ch != 7 && ch != 8 && ch != 9 && ch != 10 && ch != 13) ShiftLineRight();
  platform::LocalWrite(ch);
}

// The characters of text as AnsiMirror takes them; with stopAtWrap only up to
// the first place where a row just filled meets a control character, and
// with stopBefore only up to the first character it names.
std::size_t Mirror(std::string_view text, bool stopAtWrap, const std::array<bool, 256>* stopBefore) {
  const auto* const begin = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* const end = begin + text.size();
  const auto* at = begin;
  // Nothing the mirror does changes AVATAR insert mode.
  const bool insertMode = InsertMode();
  const platform::DeferredScrolls scrollsAtOnce;
  while (at < end) {
    const std::uint8_t ch = *at;
    if (ch < 32) {
      if (stopBefore != nullptr && (*stopBefore)[ch]) break;
      ++at;
      if (ch == kEsc) {
        if (const std::uint8_t* after = WholeSequence(at, end); after != nullptr) {
          at = after;
        } else {
          StartSequence();
        }
      } else if (ansiState) {
        SequenceSteps(&ch, &ch + 1);
      } else {
        DrawCharacter(ch, insertMode);
      }
    } else {
      if (stopBefore != nullptr && ch == '`' && (*stopBefore)[ch]) break;
      // Characters from 32 up: those of a sequence in progress one by one,
      // the text after it in one go.
      const auto* drawn = at;
      at = stopBefore != nullptr ? FindControlOrGrave(at + 1, end) : FindControl(at + 1, end);
      if (ansiState) drawn = SequenceSteps(drawn, at);
      if (insertMode) {
        while (drawn < at) DrawCharacter(*drawn++, true);
      } else if (drawn < at) {
        const std::size_t count = static_cast<std::size_t>(at - drawn);
        platform::LocalPutText(std::string_view(reinterpret_cast<const char*>(drawn), count));
      }
    }
    if (stopAtWrap && at < end && platform::LocalWrapPending()) break;
  }
  return static_cast<std::size_t>(at - begin);
}

}  // namespace

void AnsiMirror(std::uint8_t ch) {
  if (ch == kEsc) {
    StartSequence();
  } else if (ansiState) {
    SequenceSteps(&ch, &ch + 1);
  } else {
    DrawCharacter(ch, InsertMode());
  }
}

void AnsiMirrorText(std::string_view text) { Mirror(text, false, nullptr); }

std::size_t AnsiMirrorUpToWrap(std::string_view text) { return Mirror(text, true, nullptr); }

std::size_t AnsiMirrorUpToWrap(std::string_view text, const std::array<bool, 256>& stopBefore) {
  return Mirror(text, true, &stopBefore);
}

void ResetAnsiMirror() {
  knownSequences = {};
  ansiState = false;
  bracketSeen = false;
  privateSequence = false;
  ansiParams.fill(0);
  paramCount = 0;
  paramsUsed = 0;
  savedCursor = {0, 0};
}

}  // namespace portix
