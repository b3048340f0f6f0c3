#include "platform/local_keyboard.h"

#include "platform/halt.h"
#include "platform/local_terminal.h"

namespace platform {
namespace {

LocalKeyDecoder decoder;
std::optional<PcKey> decoded;             // taken from the decoder, not yet read
std::optional<std::uint8_t> pendingScan;  // second half of a key ReadLocalKeyChar began

void TakeInBytes() {
  while (auto byte = ReadLocalKeyByte()) decoder.Feed(*byte);
}

// Makes `decoded` hold the next key if there is one.
bool Decode() {
  if (decoded) return true;
  TakeInBytes();
  decoded = decoder.Next();
  while (!decoded && decoder.Partial()) {
    // A terminal sends a key's sequence in one write; a pause means the ESC
    // (or the start of a sequence) was all there is.
    if (!WaitLocalKey(kEscapeWaitMs)) decoder.Expire();
    TakeInBytes();
    decoded = decoder.Next();
  }
  return decoded.has_value();
}

}  // namespace

bool LocalKeyPressed() {
  CheckSignals();
  return pendingScan.has_value() || Decode();
}

std::optional<PcKey> TakeLocalKey() {
  if (pendingScan) {
    const PcKey key{false, *pendingScan};
    pendingScan.reset();
    return key;
  }
  if (!Decode()) return std::nullopt;
  const PcKey key = *decoded;
  decoded.reset();
  return key;
}

std::uint8_t ReadLocalKeyChar() {
  CheckSignals();
  if (pendingScan) {
    const std::uint8_t scanCode = *pendingScan;
    pendingScan.reset();
    return scanCode;
  }
  while (!Decode()) {
    WaitLocalKey(-1);
    CheckSignals();
  }
  const PcKey key = *decoded;
  decoded.reset();
  if (!key.extended) return key.code;
  pendingScan = key.code;
  return 0;
}

void ResetLocalKeyboard() {
  decoder.Clear();
  decoded.reset();
  pendingScan.reset();
}

}  // namespace platform
