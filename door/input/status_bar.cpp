#include "door/input/status_bar.h"

#include "door/session/door_session.h"
#include "door/text/local_screen_write.h"
#include "platform/local_console.h"

namespace portix {

namespace {

constexpr int kChatMarkerColumn = 56;
constexpr std::uint8_t kBlink = 0x80;

std::uint8_t Colour(std::uint8_t foreground, std::uint8_t background) {
  return static_cast<std::uint8_t>(foreground + 16 * background);
}

}  // namespace

std::uint8_t StatusBarColour() {
  const RaConfig& config = Session().raConfig;
  return Colour(config.statusFg(), config.statusBg());
}

void DrawChatMarker() {
  const RaConfig& config = Session().raConfig;
  platform::SetLocalTextAttr(Colour(config.chatMarkerFg(), config.chatMarkerBg()) | kBlink);
  FastWrite(kChatMarkerColumn, kLowerBarRow, "[WANTS CHAT]");
}

}  // namespace portix
