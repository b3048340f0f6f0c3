#include "door/output/screen_area.h"

#include <algorithm>

#include "door/output/output_hooks.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"
#include "door/session/status_page_requests.h"
#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace portix {

namespace {

bool OnScreen(int column, int row) {
  return column >= 1 && column <= platform::kScreenColumns && row >= 1 && row <= platform::kScreenRows;
}

}  // namespace

SavedScreenArea SaveScreenArea(int x, int y, int w, int h) {
  const platform::CursorPosition cursor = platform::LocalCursor();
  SavedScreenArea area;
  area.left = x;
  area.top = y;
  area.width = std::max(w, 0);
  area.height = std::max(h, 0);
  area.cursorColumn = cursor.column;
  area.cursorRow = cursor.row;
  area.remoteAttr = RemoteAttr();
  area.statusPage = Session().exitInfo.statusPage();
  area.cells.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 2);
  const platform::VideoMemory& screen = platform::VideoMemory::Screen();
  for (int row = y; row < y + area.height; ++row) {
    for (int column = x; column < x + area.width; ++column) {
      const bool on = OnScreen(column, row);
      area.cells.push_back(on ? screen.Char(column - 1, row - 1) : ' ');
      area.cells.push_back(on ? screen.Attr(column - 1, row - 1) : 7);
    }
  }
  return area;
}

void RestoreScreenArea(SavedScreenArea area) {
  platform::LocalGoto(area.cursorColumn, area.cursorRow);
  SetCurrentAttr(area.remoteAttr);
  SetRemoteAttr(area.remoteAttr);
  platform::VideoMemory& screen = platform::VideoMemory::Screen();
  const std::vector<std::uint8_t>& cells = area.cells;
  std::size_t at = 0;
  for (int row = area.top; row < area.top + area.height; ++row) {
    for (int column = area.left; column < area.left + area.width && at + 1 < cells.size(); ++column, at += 2) {
      if (OnScreen(column, row)) screen.Put(column - 1, row - 1, cells[at], cells[at + 1]);
    }
  }
  if (area.width + area.height == platform::kScreenColumns + platform::kScreenRows &&
      Hooks().showStatusPage != nullptr) {
    Hooks().showStatusPage(area.statusPage + kForcedRedraw);
  }
}

}  // namespace portix
