#include "door/input/inactivity.h"

#include <cstdint>
#include <iostream>

#include "door/input/session_clock.h"
#include "door/language/prompt_text.h"
#include "door/output/caller_port.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "platform/halt.h"

namespace portix {

void CheckInactivity() {
  DoorSession& s = Session();
  if (static_cast<std::uint16_t>(s.idleTicks - s.idleTicksAtCheck) <= kTicksPerMinute) return;
  s.idleTicksAtCheck = s.idleTicks;
  if (s.onInactivity == nullptr || !s.onInactivity(s.idleTicks / kTicksPerMinute)) return;
  WriteLog("Keyboard inactivity timeout. User disconnected.");
  SetDTR(false);
  platform::Halt(0);
}

bool InactivityNotice(int idleMinutes) {
  if (idleMinutes == 3) {
    std::cout << PromptText(67) + "\a\r\n";
    std::cout.flush();
  } else if (idleMinutes == 4) {
    std::cout << PromptText(66) + "\a\r\n";
    std::cout.flush();
    WaitOutputDrained();
    return true;
  }
  return false;
}

}  // namespace portix
