#include "door/input/delay.h"

#include "platform/local_terminal.h"
#include "platform/wait.h"

namespace portix {

void DelayWithKeys(std::uint32_t ms) {
  platform::RefreshLocalScreen();
  platform::DelayMs(static_cast<int>(ms));
}

}  // namespace portix
