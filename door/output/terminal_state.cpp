#include "door/output/terminal_state.h"

#include "door/session/door_session.h"
#include "platform/local_console.h"

namespace portix {

namespace {

std::uint8_t remoteAttr = 7;
bool insertMode = false;

}  // namespace

std::uint8_t CurrentAttr() { return platform::LocalTextAttr(); }
void SetCurrentAttr(std::uint8_t attr) { platform::SetLocalTextAttr(attr); }

std::uint8_t RemoteAttr() { return remoteAttr; }
void SetRemoteAttr(std::uint8_t attr) { remoteAttr = attr; }

bool InsertMode() { return insertMode; }
void SetInsertMode(bool on) { insertMode = on; }

int LastUsableRow() { return Session().exitInfo.statusPage() < 10 ? 23 : 25; }

void ResetTerminalState() {
  remoteAttr = 7;
  insertMode = false;
}

}  // namespace portix
