// The sysop's keys: arbitrary bytes from his terminal (or the PORTIX_KEYS
// FIFO), fed to the key decoder in pieces of arbitrary lengths, with the wait
// for the rest of a sequence given up at arbitrary points. Once the wait is
// over, every pending byte must be decoded or dropped: none may stay behind,
// or the sysop's keyboard would hang.
//
// Input, from the end: one piece length after another, each with whether the
// wait expires after it; the bytes from the front.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/local_key_decoder.h"

namespace {

// Takes every key the decoder gives now.
void TakeKeys(platform::LocalKeyDecoder& decoder) {
  while (decoder.Next()) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  platform::LocalKeyDecoder decoder;
  while (input.remaining_bytes() > 0) {
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    const bool expires = input.ConsumeBool();
    decoder.Feed(input.ConsumeBytesAsString(length));
    TakeKeys(decoder);
    if (!decoder.Empty() && !decoder.Partial()) portix::fuzz::Finding("keys pending that Next does not give");
    if (expires) {
      decoder.Expire();
      TakeKeys(decoder);
      if (!decoder.Empty()) portix::fuzz::Finding("bytes left pending after the wait expired");
    }
  }
  decoder.Expire();
  TakeKeys(decoder);
  if (!decoder.Empty()) portix::fuzz::Finding("bytes left pending after the wait expired");
  return 0;
}
