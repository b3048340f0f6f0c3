#include "door/output/utf8_output.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/cp437_unicode.h"

namespace portix {

namespace {

struct Utf8Form {
  char bytes[kMostUtf8PerByte];
  std::uint8_t size;
  bool same;  // the byte itself
};

bool StaysAsItIs(int ch) { return ch == 0 || (ch >= 7 && ch <= 13) || ch == 27 || (ch >= 32 && ch <= 126); }

const std::array<Utf8Form, 256> kForms = [] {
  std::array<Utf8Form, 256> forms{};
  for (int ch = 0; ch < 256; ++ch) {
    Utf8Form& form = forms[static_cast<std::size_t>(ch)];
    if (StaysAsItIs(ch)) {
      form.bytes[0] = static_cast<char>(ch);
      form.size = 1;
      form.same = true;
      continue;
    }
    const char* glyph = platform::Cp437ToUtf8(static_cast<std::uint8_t>(ch));
    form.size = static_cast<std::uint8_t>(std::strlen(glyph));
    std::memcpy(form.bytes, glyph, form.size);
  }
  return forms;
}();

}  // namespace

std::size_t EncodeCallerUtf8(std::string_view text, char* out) {
  char* const start = out;
  const auto* at = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* const end = at + text.size();
  while (at < end) {
    const std::uint8_t* run = at;
    while (at < end && kForms[*at].same) ++at;
    if (at != run) {
      std::memcpy(out, run, static_cast<std::size_t>(at - run));
      out += at - run;
    }
    if (at == end) break;
    const Utf8Form& form = kForms[*at++];
    std::memcpy(out, form.bytes, kMostUtf8PerByte);  // the room is there; size says what counts
    out += form.size;
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace portix
