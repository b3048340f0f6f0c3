#include "door/kit/door32_startup.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "door/session/door32_sys.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "door/session/startup_message.h"
#include "platform/halt.h"

namespace portix {

namespace {

[[noreturn]] void RefuseSession(const std::string& error) {
  ShowFatalLine("\xFE " + error);
  WriteLog(error + "; no session.");
  platform::Halt(0);
}

}  // namespace

void TakeKitWords(int& argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]) != "-D") return;
  DoorSession& s = Session();
  s.startFromDoor32Sys = true;
  const int taken = argc >= 3 ? 2 : 1;
  s.door32SysPath = taken == 2 ? argv[2] : "";
  for (int i = 1; i + taken <= argc; ++i) argv[i] = argv[i + taken];  // with the closing null
  argc -= taken;
}

void ChooseDropFile() {
  DoorSession& s = Session();
  if (s.startFromDoor32Sys) return;
  const char* setting = std::getenv("PORTIX_DROP_FILE");
  if (setting == nullptr || *setting == '\0') return;
  s.startFromDoor32Sys = true;
  s.door32SysPath = setting;
}

void StartFromDoor32Sys() {
  DoorSession& s = Session();
  if (s.door32SysPath.empty()) RefuseSession("-D names no DOOR32.SYS");
  const Door32Read read = ReadDoor32Sys(s.door32SysPath);
  if (!read.file) RefuseSession(read.error);
  StartSessionFromDoor32Sys(*read.file);
  // Without a BBS's configuration there are no language files to miss: the
  // kit's own texts are the door's.
  if (!s.configLoaded) s.showStartupWarnings = false;
}

}  // namespace portix
