#pragma once
// Drawing a text through the local ANSI mirror in each of the ways the output
// path draws it, for the tests and the fuzz target that compare the screens
// the ways leave.

#include <string>
#include <string_view>

namespace portix::testing {

enum class MirrorWay {
  CharacterByCharacter,  // AnsiMirror for each character
  Whole,                 // AnsiMirrorText
  UpToEachWrap,          // AnsiMirrorUpToWrap until all is drawn
  // AnsiMirrorUpToWrap stopping before Ctrl+A and the grave accent, which
  // are then drawn one by one, as the output channel draws characters a
  // stage before the caller's line takes
  UpToEachWrapOrStop,
};

// Draws text from the mirror's and the console's state as they are. Returns
// the rule a run broke (it stopped where no full row met a control character
// and before no stop), empty when none.
std::string DrawThroughMirror(MirrorWay way, std::string_view text);

}  // namespace portix::testing
