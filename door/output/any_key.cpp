#include "door/output/any_key.h"

#include <optional>

#include "door/output/caller_port.h"
#include "door/session/door_session.h"
#include "platform/halt.h"
#include "platform/local_terminal.h"
#include "platform/wait.h"

namespace portix {

namespace {

// Carrier is looked at again at least this often while nothing arrives.
constexpr int kCarrierLookMs = 1000;

// A key put back, or a local byte taken in by AnyKeyWaiting.
std::optional<std::uint8_t> heldKey;

}  // namespace

bool AnyKeyWaiting() {
  platform::CheckSignals();
  if (heldKey) return true;
  if (CharReceived()) return true;
  heldKey = platform::ReadLocalKeyByte();
  return heldKey.has_value();
}

std::uint8_t WaitForAnyKey() {
  for (;;) {
    platform::CheckSignals();
    if (heldKey) {
      const std::uint8_t key = *heldKey;
      heldKey.reset();
      return key;
    }
    platform::RefreshLocalScreen();
    if (CharReceived()) return ReceiveChar();
    if (auto key = platform::ReadLocalKeyByte()) return *key;
    if (!Session().localMode && PortNumber() != kNoPort && !CarrierPresent()) platform::Halt(0);
    WaitForKeyInput(kCarrierLookMs);
  }
}

void PutBackAnyKey(std::uint8_t key) { heldKey = key; }

void WaitForKeyInput(int timeoutMs) {
  const int fds[] = {PortInputFd(), platform::LocalTerminalInputFd(), platform::LocalKeysFifoFd()};
  platform::WaitReadable(fds, timeoutMs);
}

void ResetAnyKey() { heldKey.reset(); }

}  // namespace portix
