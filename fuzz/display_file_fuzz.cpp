// The display-file path: an arbitrary file shown with DisplayFile, with or
// without stop keys and paging, on screens of any length, to a caller of any
// emulation who has typed arbitrary keys (answers at the more prompt, stop
// keys, anything). Once his keys are used up, every wait for a key is
// answered with Enter. The result must be one DisplayFile gives, the display
// over (no stop keys left, no display active), and the screen model sane.
// Now and then the file is asked for by its bare name, in the variant the
// caller's terminal calls for, among variants that may or may not exist.
//
// Input: from the end, the caller's emulation, the paging, the stop keys, the
// screen length, how the file is named and the keys typed; the rest is the
// file.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "door/output/any_key.h"
#include "door/output/caller_line_testing.h"
#include "door/output/display_file.h"
#include "door/output/output_hooks.h"
#include "door/output/stop_keys.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"
#include "platform/local_console.h"

namespace {

// The caller's keys as they come; Enter once they are used up, so that no
// wait waits for ever.
std::uint8_t KeyOrEnter() { return portix::AnyKeyWaiting() ? portix::WaitForAnyKey() : std::uint8_t{'\r'}; }

const char* const kVariants[] = {".PTX", ".RIP", ".AVT", ".ANS", ".ASC"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  FuzzedDataProvider input(data, size);
  fuzz::ResetSessionInScratch();
  static fuzz::DiscardingCallerLine line;
  testing::ResetOutputPath();
  ResetAnyKey();
  ResetStopKeyStep();
  OutputHooks& hooks = Hooks();
  const OutputHooks saved = hooks;
  hooks.getKey = KeyOrEnter;
  hooks.keyWaiting = AnyKeyWaiting;
  hooks.putBackKey = PutBackAnyKey;
  hooks.delayWithKeys = [](std::uint32_t) {};

  DoorSession& s = Session();
  const int emulation = input.ConsumeIntegralInRange(0, 2);
  s.ansi = emulation == 1;
  s.avatar = emulation == 2;
  s.exitInfo.setRipMode(input.ConsumeBool());
  const bool paging = input.ConsumeBool();
  const std::string stopKeys = input.ConsumeBool() ? "sS" : "";
  s.exitInfo.setScreenLength(input.ConsumeIntegralInRange<std::uint16_t>(0, 60));
  const bool bareName = input.ConsumeBool();
  const auto variants = input.ConsumeIntegral<std::uint8_t>();
  const std::string keys = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 16));
  const std::string file = input.ConsumeRemainingBytesAsString();

  // The bare name's variants lie in the current directory (the scratch
  // directory is every directory of the session); the file is the first that
  // exists.
  std::string name = fuzz::ScratchDir() + "SCREEN.ANS";
  for (std::size_t i = 0; i < std::size(kVariants); ++i) fuzz::RemoveScratchFile(std::string("SCREEN") + kVariants[i]);
  if (bareName) {
    name = "SCREEN";
    for (std::size_t i = 0; i < std::size(kVariants); ++i) {
      if (variants & (1u << i)) fuzz::WriteScratchFile(std::string("SCREEN") + kVariants[i], file);
    }
  } else {
    fuzz::WriteScratchFile("SCREEN.ANS", file);
  }
  line.Sends(keys);

  std::uint8_t result = kDisplayShown;
  const std::optional<int> halted = fuzz::RunUntilHalt([&] { result = DisplayFile(name, stopKeys, paging); });
  // Whatever the display left of the caller's keys is not the next input's.
  while (!halted && AnyKeyWaiting()) WaitForAnyKey();
  hooks = saved;

  // Ctrl+K X in the file hangs up: the door ends at its next look.
  if (halted) return 0;
  // The result is a key that came: one the caller typed, or the Enter that
  // answers once his keys are used up. It need not be a stop key: one that a
  // pause in the file (Ctrl+A) reads leaves the result to the next key. A key
  // whose code is that of another result reads as that result (Ctrl+A as "no
  // file").
  const bool keyCame = keys.find(static_cast<char>(result)) != std::string::npos || result == '\r';
  if (!bareName && result == kDisplayNoFile && !keyCame) fuzz::Finding("the file was there but not shown");
  if (bareName && (variants & 0x1F) == 0 && result != kDisplayNoFile) fuzz::Finding("no variant, yet a file shown");
  if (result != kDisplayShown && result != kDisplayNoFile && result != kDisplayStopped && !keyCame) {
    fuzz::Finding("the display ended with a key nobody typed");
  }
  if (!s.stopKeys.empty()) fuzz::Finding("stop keys left after the display");
  if (DisplayActive()) fuzz::Finding("a display still marked active");
  fuzz::CheckScreenModel(platform::ConsoleWindow{});
  return 0;
}
