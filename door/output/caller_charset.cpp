#include "door/output/caller_charset.h"

#include "door/output/caller_port.h"
#include "door/output/utf8_output.h"
#include "door/session/door_session.h"

namespace portix {

namespace {

bool utf8Chosen = false;

// Turned a piece at a time into a buffer on the stack: a send may wait for
// the line, and the session's watch may write meanwhile.
constexpr std::size_t kPieceSize = 512;

void SendUtf8(std::string_view text) {
  char encoded[kPieceSize * kMostUtf8PerByte];
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, kPieceSize);
    SendText(std::string_view(encoded, EncodeCallerUtf8(piece, encoded)));
    text.remove_prefix(piece.size());
  }
}

}  // namespace

void SetCallerCharset(CallerCharset charset) { utf8Chosen = charset == CallerCharset::kUtf8; }

CallerCharset CallerCharsetInUse() {
  return utf8Chosen && !Session().avatar ? CallerCharset::kUtf8 : CallerCharset::kCp437;
}

void SendShownText(std::string_view text) {
  // Code page 437 goes to the line untouched, as it always did.
  if (!utf8Chosen || Session().avatar) {
    SendText(text);
    return;
  }
  SendUtf8(text);
}

}  // namespace portix
