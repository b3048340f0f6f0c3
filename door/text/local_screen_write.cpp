#include "door/text/local_screen_write.h"

#include <algorithm>

#include "platform/halt.h"
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace portix {

namespace {

constexpr int kRangeError = 255;

bool directVideo = false;

}  // namespace

void FastWrite(int column, int row, std::string_view text) {
  if (row < 0 || row >= platform::kScreenRows || column < 0) platform::RunTimeError(kRangeError);
  if (column >= platform::kScreenColumns) return;
  const auto cells = std::min<std::size_t>(text.size(), platform::kScreenColumns - column);
  const std::uint8_t attr = platform::LocalTextAttr();
  platform::VideoMemory& screen = platform::VideoMemory::Screen();
  for (std::size_t i = 0; i < cells; ++i) {
    screen.Put(column + static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]), attr);
  }
}

void ReleaseTimeSlice() {}

void TextUnitStartup() { directVideo = false; }

bool DesqviewPresent() { return false; }

bool DirectVideo() { return directVideo; }

void SetDirectVideo(bool on) { directVideo = on; }

}  // namespace portix
