#pragma once
// The door's session: one record for the whole run, owned by the kit. Start-up
// fills it from the BBS's files, every part of the kit reads and changes it, and
// the exit handler hands it back to the BBS (EXITINFO.BBS written whole).

#include <array>
#include <cstdint>
#include <string>

#include "door/session/exit_info.h"
#include "door/session/ra_config.h"
#include "door/session/user_on.h"

namespace portix {

using HotKeyHandler = void (*)();
using TimeWarningHook = void (*)(int minutesLeft);
using InactivityHook = bool (*)(int idleMinutes);

inline constexpr int kHotKeyCount = 151;  // extended scan codes 0..150

struct DoorSession {
  // Paths. Directories end in "\" (or "/"), file names are appended directly.
  std::string homeDir;       // the program's own directory
  std::string entryDir;      // current directory at kit initialisation
  std::string startDir;      // entryDir with a trailing separator
  std::string systemDir;     // the BBS's system directory, or empty
  std::string exitInfoPath;  // full path of EXITINFO.BBS

  // Records of the BBS, whole.
  ExitInfo exitInfo;
  UserOnRecord userOn;
  std::int32_t userOnIndex = 0;
  RaConfig raConfig;
  ModemConfig modemConfig;

  bool started = false;
  bool bbsFound = false;
  bool configLoaded = false;
  bool modemLoaded = false;
  bool exitInfoLoaded = false;
  bool exitInfoWritten = false;
  bool dorInfoRead = false;
  bool userOnFound = false;  // the caller's name was found in USERON.BBS
  bool localMode = false;
  std::uint8_t comPort = 0;
  std::uint8_t nodeNumber = 1;
  bool ansi = false;
  bool avatar = false;
  bool showStartupWarnings = true;
  bool statusKeysLocked = false;
  bool hotKeysEnabled = false;
  bool directVideo = false;  // read from CONFIG.RA; the Linux screen is always memory
  bool snowCheck = false;
  std::string shellOutNotice;
  std::string shellBackNotice;

  std::array<HotKeyHandler, kHotKeyCount> hotKeyTable{};
  TimeWarningHook onTimeWarning = nullptr;
  InactivityHook onInactivity = nullptr;
};

// The session of this run.
DoorSession& Session();

// Resets the session to its state before kit initialisation (tests).
void ResetSession();

}  // namespace portix
