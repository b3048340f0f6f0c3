#pragma once
// The door's session: one record for the whole run, owned by the kit. Start-up
// fills it from the BBS's files, every part of the kit reads and changes it, and
// the exit handler hands it back to the BBS (EXITINFO.BBS written whole).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "door/session/exit_info.h"
#include "door/session/ra_config.h"
#include "door/session/user_on.h"

namespace portix {

using HotKeyHandler = void (*)();
using TimeWarningHook = void (*)(int minutesLeft);
using InactivityHook = bool (*)(int idleMinutes);
// Starts a program in place of the plain run, for command lines with *M.
using ExecHook = void (*)(const std::string& program, const std::string& parameters);

inline constexpr int kHotKeyCount = 151;  // extended scan codes 0..150

struct DoorSession {
  // Paths. Directories end in "\" (or "/"), file names are appended directly.
  std::string homeDir;       // the program's own directory
  std::string entryDir;      // current directory at kit initialisation
  std::string startDir;      // entryDir with a trailing separator
  std::string systemDir;     // the BBS's system directory, or empty
  std::string exitInfoPath;  // full path of EXITINFO.BBS
  // The log file's name until CONFIG.RA names one: PORTIX_LOG, or the
  // program's directory and PORTIX.LOG, whole (raConfig's field holds only 60 characters). Empty once
  // CONFIG.RA's own name is in raConfig.
  std::string defaultLogFileName;

  // A session started from DOOR32.SYS (named by "-D PATH" or PORTIX_DROP_FILE)
  // rather than from the RemoteAccess drop files: exitInfo is built from it
  // and lives in memory only.
  bool startFromDoor32Sys = false;
  std::string door32SysPath;
  // The caller's line as a PORTIX_PORT value, when the drop file names it
  // ("telnet:N", "fd:N"); empty: the PORTIX_PORT setting.
  std::string callerLine;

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
  // Cleared at kit initialisation; nothing in the kit sets it, so *M is only
  // taken out of a command line unless a door installs one.
  ExecHook execHook = nullptr;

  // --- Key input and the session clock (door/input) ---
  // Start-up has put key input and the clock to work (after the caller's line
  // opened); until then waits are plain and keys come from the local keyboard.
  bool sessionWatched = false;
  // Keys not yet taken by the door, oldest first, at most 255 characters each:
  // from the sysop's keyboard, and from the caller after translation.
  std::string localKeys;
  std::string remoteKeys;
  bool remotePairPending = false;  // the next key is the scan code of a remote extended key
  // A character from the caller that was read while a key sequence was
  // looked for and is not part of it; it is the next one translated.
  std::optional<std::uint8_t> remoteCharAhead;
  bool lastKeyLocal = false;       // the last key GetKey returned came from localKeys
  std::uint16_t idleTicks = 0;          // BIOS ticks since the last key (wrapping)
  std::uint16_t idleTicksAtCheck = 0;   // idleTicks at the last inactivity check
  std::int32_t lastTickCount = 0;       // the tick count the clock saw last
  bool tickCountSeen = false;           // lastTickCount holds a look (the clock has a starting point)
  std::uint16_t minuteTicks = 0;        // ticks gathered toward the next session minute
  bool clockFrozen = false;             // ticks do not count toward session minutes
  std::uint16_t statusTimeShown = 0;    // timeLimit last drawn on status page 1
  bool statusChatShown = false;         // wantsChat last drawn on status page 1
  std::int32_t statusClockShown = 0;    // tick count when page 4's clock was last drawn
  // The two lines of the sysop status line's help page (at most 80 characters
  // each); a door may replace them with its own.
  std::string statusHelpLine1 = "ALT: [C]hat [E]dit [J]Dos shell [H]angup [L]ockOut [N]extOn [Q]uit to BBS";
  std::string statusHelpLine2 =
      "     [S]ecurity [O]verride Paging  \x18-Inc Time \x19-Dec Time  [F1]-[F7]=Extra Stats";
  // The keys that stop the display in progress (empty: none; a leading NUL:
  // a stop was asked for). Emptied while a sysop hot key's handler runs.
  std::string stopKeys;
  // A door that takes the bar's two rows for itself sets the page the caller
  // had, so that the BBS gets that page back rather than no bar (0: the BBS
  // gets the page shown when the door ends).
  std::uint8_t statusPageToReturn = 0;
};

// The session of this run.
DoorSession& Session();

// Resets the session to its state before kit initialisation (tests).
void ResetSession();

}  // namespace portix
