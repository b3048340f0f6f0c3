#include "door/output/output_looks.h"

#include <cstdint>

#include "door/output/caller_port.h"
#include "platform/local_terminal.h"

namespace portix {

namespace {

std::size_t bytesSinceLook = 0;
std::uint64_t activityAtLook = 0;
bool lookCalledFor = true;
bool screenBehind = false;

}  // namespace

bool OutputLookDue() {
  return lookCalledFor || bytesSinceLook >= kOutputLookBytes || LineActivity() != activityAtLook;
}

bool TakeOutputLook(std::size_t pieceBytes) {
  bytesSinceLook += pieceBytes;
  if (!OutputLookDue()) return false;
  bytesSinceLook = 0;
  activityAtLook = LineActivity();
  lookCalledFor = false;
  return true;
}

void CallForOutputLook() { lookCalledFor = true; }

void RefreshLocalScreenAfterPiece(bool looked) {
  if (!looked) {
    screenBehind = true;
    return;
  }
  screenBehind = false;
  platform::RefreshLocalScreen();
}

void BeforeOutputWaits() {
  PushOutput();
  if (!screenBehind) return;
  screenBehind = false;
  // A wait while the sysop's terminal is given to another program (his shell)
  // must not take it back.
  platform::RefreshOpenLocalScreen();
}

void ResetOutputLooks() {
  bytesSinceLook = 0;
  activityAtLook = LineActivity();
  lookCalledFor = true;
  screenBehind = false;
}

}  // namespace portix
