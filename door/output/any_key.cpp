#include "door/output/any_key.h"

#include "door/output/caller_port.h"
#include "door/session/door_session.h"
#include "platform/halt.h"
#include "platform/local_terminal.h"
#include "platform/wait.h"

namespace portix {

namespace {

// Carrier is looked at again at least this often while nothing arrives.
constexpr int kCarrierLookMs = 1000;

}  // namespace

std::uint8_t WaitForAnyKey() {
  for (;;) {
    platform::RefreshLocalScreen();
    if (CharReceived()) return ReceiveChar();
    if (auto key = platform::ReadLocalKeyByte()) return *key;
    if (!Session().localMode && PortNumber() != kNoPort && !CarrierPresent()) platform::Halt(0);
    const int fds[] = {PortInputFd(), platform::LocalTerminalInputFd(), platform::LocalKeysFifoFd()};
    platform::WaitReadable(fds, kCarrierLookMs);
  }
}

}  // namespace portix
