#include "door/output/screen_drawings.h"

namespace portix {

namespace {
std::uint64_t drawings = 0;
}

std::uint64_t ScreenDrawings() { return drawings; }

void CountScreenDrawing() { ++drawings; }

}  // namespace portix
