// The local ANSI mirror drawing a text in runs must leave the same screen as
// drawing it character by character: the text goes through AnsiMirror one
// character at a time, through AnsiMirrorText whole, and through
// AnsiMirrorUpToWrap as the output channel calls it (also stopping before
// characters a stage takes, which are then drawn one by one), each from the
// same start, and the screens, the cursors and the attributes must agree.
//
// Input, from the end: the window (with or without the status line's rows),
// the cursor's start, AVATAR insert mode; the text from the front.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "door/output/ansi_mirror.h"
#include "door/output/mirror_testing.h"
#include "door/output/terminal_state.h"
#include "fuzz/fuzz_support.h"
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace {

using namespace portix;

struct Start {
  int lastRow;
  platform::CursorPosition cursor;
  bool insertMode;
};

struct Outcome {
  std::array<std::uint8_t, platform::kScreenBytes> screen;
  platform::CursorPosition cursor;
  std::uint8_t currentAttr, remoteAttr;
  bool same(const Outcome& other) const {
    return screen == other.screen && cursor.column == other.cursor.column && cursor.row == other.cursor.row &&
           currentAttr == other.currentAttr && remoteAttr == other.remoteAttr;
  }
};

using testing::MirrorWay;

Outcome Mirrored(std::string_view text, const Start& start, MirrorWay way) {
  ResetAnsiMirror();
  ResetTerminalState();
  platform::ResetLocalConsole();
  platform::LocalSetWindow(1, 1, platform::kScreenColumns, start.lastRow);
  platform::SetLocalTextAttr(7);
  platform::LocalClearWindow();
  platform::LocalGoto(start.cursor.column, start.cursor.row);
  SetInsertMode(start.insertMode);
  if (const std::string broken = testing::DrawThroughMirror(way, text); !broken.empty()) fuzz::Finding(broken);
  SetInsertMode(false);
  Outcome outcome;
  const auto bytes = platform::VideoMemory::Screen().Bytes();
  std::copy(bytes.begin(), bytes.end(), outcome.screen.begin());
  outcome.cursor = platform::LocalCursor();
  outcome.currentAttr = CurrentAttr();
  outcome.remoteAttr = RemoteAttr();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Start start;
  start.lastRow = input.ConsumeBool() ? 23 : platform::kScreenRows;
  start.cursor.column = input.ConsumeIntegralInRange(1, platform::kScreenColumns);
  start.cursor.row = input.ConsumeIntegralInRange(1, start.lastRow);
  start.insertMode = input.ConsumeBool();
  const std::string text = input.ConsumeRemainingBytesAsString();
  const Outcome single = Mirrored(text, start, MirrorWay::CharacterByCharacter);
  if (!Mirrored(text, start, MirrorWay::Whole).same(single)) fuzz::Finding("the whole text drew another screen");
  if (!Mirrored(text, start, MirrorWay::UpToEachWrap).same(single)) {
    fuzz::Finding("the text up to each wrap drew another screen");
  }
  if (!Mirrored(text, start, MirrorWay::UpToEachWrapOrStop).same(single)) {
    fuzz::Finding("the text up to each wrap or stop drew another screen");
  }
  return 0;
}
