// The credits' packed screens: an arbitrary stream unpacked into video memory
// of any size from none to a whole screen, with any stream length. Nothing
// may be written outside the target (ASan guards the heap block around it).
//
// Input, from the end: the target's size and the stream length; the stream
// from the front.

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "credits/packed_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<std::uint8_t> target(input.ConsumeIntegralInRange<std::size_t>(0, 4000));
  const std::uint16_t length = input.ConsumeIntegral<std::uint16_t>();
  const std::vector<std::uint8_t> source = input.ConsumeRemainingBytes<std::uint8_t>();
  credits::UnpackScreen(source, target, length);
  return 0;
}
