#include "door/output/screen_area.h"

#include "door/output/output_hooks.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace portix {

namespace {

constexpr std::size_t kHeaderSize = 8;

bool OnScreen(int column, int row) {
  return column >= 1 && column <= platform::kScreenColumns && row >= 1 && row <= platform::kScreenRows;
}

}  // namespace

SavedScreenArea SaveScreenArea(int x, int y, int w, int h) {
  const platform::CursorPosition cursor = platform::LocalCursor();
  SavedScreenArea area;
  area.bytes.reserve(kHeaderSize + static_cast<std::size_t>(w) * h * 2);
  area.bytes = {static_cast<std::uint8_t>(x),
                static_cast<std::uint8_t>(y),
                static_cast<std::uint8_t>(cursor.column),
                static_cast<std::uint8_t>(cursor.row),
                static_cast<std::uint8_t>(w),
                static_cast<std::uint8_t>(h),
                RemoteAttr(),
                Session().exitInfo.statusPage()};
  const platform::VideoMemory& screen = platform::VideoMemory::Screen();
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      const bool on = OnScreen(column, row);
      area.bytes.push_back(on ? screen.Char(column - 1, row - 1) : ' ');
      area.bytes.push_back(on ? screen.Attr(column - 1, row - 1) : 7);
    }
  }
  return area;
}

void RestoreScreenArea(SavedScreenArea area) {
  const std::vector<std::uint8_t>& b = area.bytes;
  if (b.size() < kHeaderSize) return;
  const int x = b[0], y = b[1], w = b[4], h = b[5];
  platform::LocalGoto(b[2], b[3]);
  SetCurrentAttr(b[6]);
  SetRemoteAttr(b[6]);
  platform::VideoMemory& screen = platform::VideoMemory::Screen();
  std::size_t at = kHeaderSize;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w && at + 1 < b.size(); ++column, at += 2) {
      if (OnScreen(column, row)) screen.Put(column - 1, row - 1, b[at], b[at + 1]);
    }
  }
  if (w + h == platform::kScreenColumns + platform::kScreenRows && Hooks().showStatusPage != nullptr) {
    Hooks().showStatusPage(b[7] + 10);
  }
}

}  // namespace portix
