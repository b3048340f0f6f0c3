#pragma once
// Draws video memory on a terminal: code page 437 as UTF-8, the 16 PC colours
// (blink shown as the terminal's blink), the console cursor. It keeps the
// picture it last sent and sends only the cells that changed, so a refresh
// after every output call costs little; nothing is drawn per character.
//
// The output is plain ANSI/ECMA-48 (CUP, ED, SGR with 30-37/90-97, 40-47 and 5
// for blink; cursor hidden while cells are drawn), which every terminal a sysop
// uses today understands. After column 80 the position is always set again, so
// terminals that wrap and ones that do not show the same picture.

#include <cstdint>
#include <string>

#include "platform/cp437_unicode.h"  // the table it draws by
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace platform {

class ScreenRenderer {
 public:
  // The bytes that bring a terminal showing the previous picture to the
  // current one (everything on the first call), cursor last.
  std::string Render(const VideoMemory& screen, CursorPosition cursor);
  // Forget what the terminal shows; the next Render draws everything.
  void Invalidate() { drawnValid_ = false; }

 private:
  std::uint8_t drawn_[kScreenBytes] = {};
  bool drawnValid_ = false;
  CursorPosition drawnCursor_{0, 0};
  int drawnAttr_ = -1;  // the terminal's colours after the last Render; -1 unknown
};

}  // namespace platform
