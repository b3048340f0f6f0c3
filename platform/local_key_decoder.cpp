#include "platform/local_key_decoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/cp437_unicode.h"

namespace platform {
namespace {

constexpr char kEsc = 27;

// The PC codes of one key, unmodified and with each modifier.
struct KeyCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr KeyCodes kUpKey{72, 72, 141, 152};
constexpr KeyCodes kDownKey{80, 80, 145, 160};
constexpr KeyCodes kRightKey{77, 77, 116, 157};
constexpr KeyCodes kLeftKey{75, 75, 115, 155};
constexpr KeyCodes kHomeKey{71, 71, 119, 151};
constexpr KeyCodes kEndKey{79, 79, 117, 159};
constexpr KeyCodes kInsertKey{82, 82, 146, 162};
constexpr KeyCodes kDeleteKey{83, 83, 147, 163};
constexpr KeyCodes kPageUpKey{73, 73, 132, 153};
constexpr KeyCodes kPageDownKey{81, 81, 118, 161};
constexpr KeyCodes kF11Key{133, 135, 137, 139};
constexpr KeyCodes kF12Key{134, 136, 138, 140};

constexpr KeyCodes FunctionKey(int n) {  // F1..F10
  return KeyCodes{static_cast<std::uint8_t>(58 + n), static_cast<std::uint8_t>(83 + n),
                  static_cast<std::uint8_t>(93 + n), static_cast<std::uint8_t>(103 + n)};
}

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
std::uint8_t Modified(const KeyCodes& key, int modifier) {
  const int held = modifier - 1;
  if (held & 4) return key.ctrl;
  if (held & 2) return key.alt;
  if (held & 1) return key.shift;
  return key.plain;
}

// One sequence, without its leading ESC.
struct Entry {
  std::string sequence;
  std::uint8_t code;     // the key's scan code
  std::uint8_t altCode;  // the same key with ESC in front (Alt)
};

class SequenceTable {
 public:
  SequenceTable() {
    AddLetter('A', kUpKey, true);
    AddLetter('B', kDownKey, true);
    AddLetter('C', kRightKey, true);
    AddLetter('D', kLeftKey, true);
    AddLetter('H', kHomeKey, true);
    AddLetter('F', kEndKey, true);
    const char functionFinals[] = "PQRS";
    for (int n = 1; n <= 4; ++n) AddLetter(functionFinals[n - 1], FunctionKey(n), false);

    AddTilde(1, kHomeKey);
    AddTilde(2, kInsertKey);
    AddTilde(3, kDeleteKey);
    AddTilde(4, kEndKey);
    AddTilde(5, kPageUpKey);
    AddTilde(6, kPageDownKey);
    AddTilde(7, kHomeKey);
    AddTilde(8, kEndKey);
    const int functionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21};
    for (int n = 1; n <= 10; ++n) AddTilde(functionNumbers[n - 1], FunctionKey(n));
    AddTilde(23, kF11Key);
    AddTilde(24, kF12Key);

    // rxvt: Ctrl+cursor as SS3 with a lower-case final, Shift+cursor as CSI.
    const char lowerFinals[] = "abcd";
    const KeyCodes cursorKeys[] = {kUpKey, kDownKey, kRightKey, kLeftKey};
    for (int i = 0; i < 4; ++i) {
      Add(std::string("O") + lowerFinals[i], cursorKeys[i].ctrl, cursorKeys[i].alt);
      Add(std::string("[") + lowerFinals[i], cursorKeys[i].shift, cursorKeys[i].alt);
    }
    // The Linux console's F1..F5.
    for (int n = 1; n <= 5; ++n) Add(std::string("[[") + static_cast<char>('A' + n - 1), FunctionKey(n).plain, FunctionKey(n).alt);
    Add("[Z", scan::kShiftTab, 165);
  }

  enum class Match { kNone, kPartial, kFound };

  // rest: the bytes after an ESC.
  Match Find(std::string_view rest, const Entry** found) const {
    bool partial = false;
    for (const Entry& entry : entries_) {
      const std::string_view sequence = entry.sequence;
      if (rest.size() >= sequence.size()) {
        if (rest.substr(0, sequence.size()) == sequence) {
          *found = &entry;  // the table is prefix-free: at most one entry matches
          return Match::kFound;
        }
      } else if (sequence.substr(0, rest.size()) == rest) {
        partial = true;
      }
    }
    return partial ? Match::kPartial : Match::kNone;
  }

 private:
  void Add(std::string sequence, std::uint8_t code, std::uint8_t altCode) {
    entries_.push_back(Entry{std::move(sequence), code, altCode});
  }
  // CSI and (with ss3) SS3 forms "[X" / "OX", and the modified "[1;mX".
  void AddLetter(char final, const KeyCodes& key, bool csi) {
    if (csi) Add(std::string("[") + final, key.plain, key.alt);
    Add(std::string("O") + final, key.plain, key.alt);
    for (int m = 2; m <= 8; ++m) Add("[1;" + std::to_string(m) + final, Modified(key, m), key.alt);
  }
  // "[n~", the modified "[n;m~", and rxvt's "[n^" (Ctrl) and "[n$" (Shift).
  void AddTilde(int number, const KeyCodes& key) {
    const std::string n = "[" + std::to_string(number);
    Add(n + "~", key.plain, key.alt);
    for (int m = 2; m <= 8; ++m) Add(n + ";" + std::to_string(m) + "~", Modified(key, m), key.alt);
    Add(n + "^", key.ctrl, key.alt);
    Add(n + "$", key.shift, key.alt);
  }

  std::vector<Entry> entries_;
};

const SequenceTable& Table() {
  static const SequenceTable table;
  return table;
}

// What the bytes at the front of the pending input are.
struct Front {
  enum class Kind { kKey, kPartial, kDrop } kind;
  std::size_t length = 0;  // bytes taken by a key or dropped
  PcKey key{};
};

Front KeyOf(std::size_t length, std::uint8_t code, bool extended) {
  return Front{Front::Kind::kKey, length, PcKey{extended, code}};
}

// A CSI sequence "[" parameters intermediates final: its length, 0 while the
// final byte has not come; -n when byte n cannot belong to one.
long CsiLength(std::string_view rest) {
  std::size_t i = 1;
  while (i < rest.size() && rest[i] >= 0x30 && rest[i] <= 0x3F) ++i;
  while (i < rest.size() && rest[i] >= 0x20 && rest[i] <= 0x2F) ++i;
  if (i == rest.size()) return 0;
  if (rest[i] >= 0x40 && rest[i] <= 0x7E) return static_cast<long>(i + 1);
  return -static_cast<long>(i);
}

Front DecodeEscape(std::string_view bytes, bool expired) {
  const std::string_view rest = bytes.substr(1);
  const Entry* entry = nullptr;
  const SequenceTable::Match match = Table().Find(rest, &entry);
  if (match == SequenceTable::Match::kFound) return KeyOf(1 + entry->sequence.size(), entry->code, true);
  if (match == SequenceTable::Match::kPartial && !expired) return Front{Front::Kind::kPartial};
  if (rest.empty()) return KeyOf(1, kEsc, false);

  const char next = rest[0];
  if (next == kEsc) {  // ESC before a whole sequence: its Alt form
    const std::string_view inner = rest.substr(1);
    const SequenceTable::Match innerMatch = Table().Find(inner, &entry);
    if (innerMatch == SequenceTable::Match::kFound) return KeyOf(2 + entry->sequence.size(), entry->altCode, true);
    if (innerMatch == SequenceTable::Match::kPartial && !expired) return Front{Front::Kind::kPartial};
    return KeyOf(1, kEsc, false);
  }
  if (next == '[') {
    const long length = CsiLength(rest);
    if (length > 0) return Front{Front::Kind::kDrop, 1 + static_cast<std::size_t>(length)};
    if (length < 0) return Front{Front::Kind::kDrop, 1 + static_cast<std::size_t>(-length)};
    if (!expired) return Front{Front::Kind::kPartial};
    return KeyOf(1, kEsc, false);
  }
  if (next == 'O' && rest.size() >= 2 && rest[1] >= 0x20 && rest[1] <= 0x7E) {
    return Front{Front::Kind::kDrop, 3};  // an SS3 key we do not know
  }
  if (auto alt = AltScanCode(next)) return KeyOf(2, *alt, true);
  return KeyOf(1, kEsc, false);
}

Front DecodeFront(std::string_view bytes, bool expired) {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first == kEsc) return DecodeEscape(bytes, expired);
  if (first < 0x80) return KeyOf(1, first == 127 ? 8 : first, false);

  const std::size_t length = Utf8Length(first);
  if (length == 0) return Front{Front::Kind::kDrop, 1};
  const std::size_t have = std::min(length, bytes.size());
  for (std::size_t i = 1; i < have; ++i) {
    if (!IsUtf8Continuation(static_cast<std::uint8_t>(bytes[i]))) return Front{Front::Kind::kDrop, i};
  }
  if (have < length) return expired ? Front{Front::Kind::kDrop, have} : Front{Front::Kind::kPartial};
  if (auto ch = Cp437UpperOf(Utf8CodePoint(bytes.substr(0, length)))) return KeyOf(length, *ch, false);
  return Front{Front::Kind::kDrop, length};
}

}  // namespace

std::optional<std::uint8_t> AltScanCode(char ch) {
  // The PC's scan codes of the letter rows, and of the digit row with "-" and "=".
  static constexpr std::array<std::uint8_t, 26> kLetters{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (ch >= 'a' && ch <= 'z') return kLetters[ch - 'a'];
  if (ch >= 'A' && ch <= 'Z') return kLetters[ch - 'A'];
  if (ch >= '1' && ch <= '9') return static_cast<std::uint8_t>(120 + (ch - '1'));
  if (ch == '0') return 129;
  if (ch == '-') return 130;
  if (ch == '=') return 131;
  return std::nullopt;
}

void LocalKeyDecoder::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  expired_ = false;
}

std::optional<PcKey> LocalKeyDecoder::Next() {
  while (!pending_.empty()) {
    const Front front = DecodeFront(pending_, expired_);
    if (front.kind == Front::Kind::kPartial) return std::nullopt;
    pending_.erase(0, front.length);
    if (front.kind == Front::Kind::kKey) return front.key;
  }
  return std::nullopt;
}

bool LocalKeyDecoder::Partial() const {
  return !pending_.empty() && DecodeFront(pending_, expired_).kind == Front::Kind::kPartial;
}

void LocalKeyDecoder::Clear() {
  pending_.clear();
  expired_ = false;
}

}  // namespace platform
