#include "door/session/door_session.h"

namespace portix {

namespace {
DoorSession theSession;
}

DoorSession& Session() { return theSession; }

void ResetSession() { theSession = DoorSession{}; }

}  // namespace portix
