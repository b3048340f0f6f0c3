#include "door/output/mirror_testing.h"

#include <array>
#include <cstdint>

#include "door/output/ansi_mirror.h"
#include "platform/local_console.h"

namespace portix::testing {

namespace {

const std::array<bool, 256> kStopBefore = [] {
  std::array<bool, 256> stop{};
  stop[1] = stop['`'] = true;
  return stop;
}();

}  // namespace

std::string DrawThroughMirror(MirrorWay way, std::string_view text) {
  const bool stops = way == MirrorWay::UpToEachWrapOrStop;
  switch (way) {
    case MirrorWay::CharacterByCharacter:
      for (char ch : text) AnsiMirror(static_cast<std::uint8_t>(ch));
      return {};
    case MirrorWay::Whole:
      AnsiMirrorText(text);
      return {};
    case MirrorWay::UpToEachWrap:
    case MirrorWay::UpToEachWrapOrStop:
      while (!text.empty()) {
        const std::size_t drawn = stops ? AnsiMirrorUpToWrap(text, kStopBefore) : AnsiMirrorUpToWrap(text);
        text.remove_prefix(drawn);
        if (text.empty()) break;
        if (stops && kStopBefore[static_cast<std::uint8_t>(text.front())]) {
          platform::TakeLocalWrap();  // as the channel tells the caller the next row
          AnsiMirror(static_cast<std::uint8_t>(text.front()));
          text.remove_prefix(1);
        } else if (drawn == 0 || !platform::TakeLocalWrap()) {
          return "the mirror stopped where no full row met a control character";
        }
      }
      return {};
  }
  return {};
}

}  // namespace portix::testing
