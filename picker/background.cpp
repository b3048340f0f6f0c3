#include "picker/background.h"

#include "door/input/key_input.h"
#include "door/output/display_file.h"
#include "door/output/terminal_ops.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"

namespace zonepick {

void ShowBackground() {
  // What was drawn over the screen before goes now.
  portix::TakeScreenDrawnOver();
  portix::SetColours(7, 0);
  portix::ClearScreen();
  if (portix::DisplayFile(portix::Session().homeDir + "ZONEPICK.ANS", "", false) == portix::kDisplayNoFile) {
    portix::WriteLog("ZPICK: No background found....");
  }
}

}  // namespace zonepick
