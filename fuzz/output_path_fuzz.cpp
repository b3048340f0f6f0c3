// The output path: arbitrary text written to std::cout through the kit's
// channel (AVATAR filter, output codes with the control-code step, the
// caller's line, the local ANSI mirror), in pieces of arbitrary lengths so that
// every sequence is also cut at every point. After each piece the screen model
// must be sane: the window as set and the cursor inside it; ASan watches every
// write into video memory.
//
// Input: the text from the front; from the end, the caller's emulation (with
// ANSI to a terminal that speaks UTF-8 as the fourth), the status line, then
// one piece length after another.

#include <fuzzer/FuzzedDataProvider.h>

#include <iostream>
#include <string>

#include "door/output/caller_charset.h"
#include "door/output/caller_line_testing.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"
#include "platform/local_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  FuzzedDataProvider input(data, size);
  fuzz::ResetSessionInScratch();
  static fuzz::DiscardingCallerLine line;
  testing::ResetOutputPath();
  fuzz::AnswerWaitsAtOnce();

  DoorSession& s = Session();
  const int emulation = input.ConsumeIntegralInRange(0, 3);
  s.ansi = emulation == 1 || emulation == 3;
  s.avatar = emulation == 2;
  SetCallerCharset(emulation == 3 ? CallerCharset::kUtf8 : CallerCharset::kCp437);
  // With the sysop's status line the door keeps to rows 1..23.
  const bool statusLine = input.ConsumeBool();
  s.exitInfo.setStatusPage(statusLine ? 1 : 10);
  const platform::ConsoleWindow window{1, 1, 80, statusLine ? 23 : 25};
  platform::LocalSetWindow(window.left, window.top, window.right, window.bottom);

  fuzz::RunUntilHalt([&] {
    while (input.remaining_bytes() > 0) {
      const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 300);
      const std::string piece = input.ConsumeBytesAsString(length);
      std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      fuzz::CheckScreenModel(window);
    }
  });
  return 0;
}
