#include "door/output/output_hooks.h"

#include "door/output/any_key.h"
#include "door/output/caller_port.h"

namespace portix {

OutputHooks& Hooks() {
  static OutputHooks hooks{
      .interpretControl = BasicControlStep,
      .controlPending = nullptr,
      .controlPairText = nullptr,
      .skipCharacter = nullptr,
      .pollKeys = nullptr,
      .getKey = WaitForAnyKey,
      .nodeMessagePickup = nullptr,
      .showStatusPage = nullptr,
      .whileLineWaits = nullptr,
  };
  return hooks;
}

void BasicControlStep(std::uint8_t ch, std::string& out) {
  switch (ch) {
    case 7:
      SendChar(7);
      break;
    case 26:
      break;
    default:
      out += static_cast<char>(ch);
  }
}

}  // namespace portix
