#include "door/output/output_hooks.h"

#include "door/output/any_key.h"
#include "door/output/control_codes.h"
#include "door/output/stop_keys.h"
#include "platform/local_terminal.h"
#include "platform/wait.h"

namespace portix {

namespace {

void PlainDelay(std::uint32_t ms) {
  platform::RefreshLocalScreen();
  platform::DelayMs(static_cast<int>(ms));
}

}  // namespace

OutputHooks& Hooks() {
  static OutputHooks hooks{
      .interpretControl = InterpretControl,
      .controlsPassedOn = kControlsPassedOn,
      .controlPending = ControlPending,
      .controlPairText = ControlPairText,
      .skipCharacter = StopKeyStep,
      .stopCheckDue = StopCheckDue,
      .pollKeys = nullptr,
      .keyWaiting = AnyKeyWaiting,
      .getKey = WaitForAnyKey,
      .keyTakenIn = nullptr,
      .takeKeyTakenIn = nullptr,
      .putBackKey = PutBackAnyKey,
      .nodeMessagePickup = nullptr,
      .showStatusPage = nullptr,
      .delayWithKeys = PlainDelay,
      .runCommand = nullptr,
      .whileLineWaits = nullptr,
  };
  return hooks;
}

}  // namespace portix
