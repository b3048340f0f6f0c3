#include "door/input/session_watch.h"

#include "door/input/delay.h"
#include "door/input/inactivity.h"
#include "door/input/key_input.h"
#include "door/input/node_message_pickup.h"
#include "door/input/session_clock.h"
#include "door/input/status_line.h"
#include "door/input/time_warning.h"
#include "door/output/output_hooks.h"
#include "door/session/door_session.h"
#include "door/session/status_page_requests.h"

namespace portix {

void StartSessionWatch() {
  DoorSession& s = Session();
  OutputHooks& hooks = Hooks();
  hooks.pollKeys = [] { KeyWaiting(); };
  hooks.keyWaiting = KeyWaiting;
  hooks.keyTakenIn = KeyTakenIn;
  hooks.takeKeyTakenIn = TakeKeyTakenIn;
  hooks.getKey = GetKey;
  hooks.putBackKey = PutBackKey;
  hooks.nodeMessagePickup = NodeMessagePickup;
  hooks.delayWithKeys = DelayWithKeys;
  hooks.showStatusPage = ShowStatusPage;
  hooks.whileLineWaits = SessionTick;

  s.sessionWatched = true;
  SessionTick();
  ShowStatusPage(s.exitInfo.statusPage() + kForcedRedraw);
  s.onTimeWarning = TimeWarning;
  s.onInactivity = InactivityNotice;
}

}  // namespace portix
