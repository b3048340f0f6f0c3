#include "door/kit/door_startup.h"

#include <cstdlib>
#include <iostream>

#include "door/input/delay.h"
#include "door/input/session_clock.h"
#include "door/input/session_watch.h"
#include "door/language/language_file.h"
#include "door/kit/charset_detection.h"
#include "door/kit/door32_startup.h"
#include "door/kit/hot_key_bindings.h"
#include "door/language/prompt_text.h"
#include "door/node/external_command.h"
#include "door/node/user_does.h"
#include "door/output/caller_port.h"
#include "door/output/output_channel.h"
#include "door/output/output_hooks.h"
#include "door/output/plain_console.h"
#include "door/output/terminal_ops.h"
#include "door/output/terminal_state.h"
#include "door/session/bbs_config.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "door/session/drop_files.h"
#include "door/session/startup_failure.h"
#include "door/session/startup_message.h"
#include "door/session/status_page_requests.h"
#include "door/text/date_time.h"
#include "door/text/local_screen_write.h"
#include "door/text/paths.h"
#include "platform/dos_file.h"
#include "platform/halt.h"
#include "platform/local_console.h"
#include "platform/local_terminal.h"
#include "platform/unusable_settings.h"

namespace portix {

namespace {

std::string FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + std::string(name);
    if (platform::FileExists(candidate)) return candidate;
  }
  return std::string(name);
}

}  // namespace

std::string ProgramDirectory(std::string_view programPath) {
  std::string path(programPath);
  if (path.find('/') == std::string::npos && path.find('\\') == std::string::npos) path = FindOnPath(path);
  if (path.empty() || (path[0] != '/' && path[0] != '\\')) {
    std::string current = platform::CurrentDirectory();
    if (current.empty() || current.back() != '/') current += '/';
    path = current + path;
  }
  std::size_t cut = path.find_last_of("/\\");
  return path.substr(0, cut + 1);
}

void InitDoorKit(std::string_view programPath) {
  DoorSession& s = Session();
  platform::InstallExitProcedure(DoorExitHandler);
  platform::InstallSignalHandlers();
  KeepStandardErrorOffCallersLine();
  InstallPlainConsole();
  // A sysop's terminal named outright cannot be the caller's line: open it now,
  // so that texts that end the start-up show there too.
  // Otherwise the choice waits until the caller's line is known: standard
  // input/output may be the caller's, who must never get the sysop's picture.
  if (std::getenv("PORTIX_LOCAL") != nullptr) {
    platform::OpenLocalTerminal();
  } else {
    platform::DeferLocalTerminalChoice();
  }
  // A hang-up signal is the caller's line going down.
  platform::SetHangUpProcedure([] {
    if (Session().started && !Session().localMode) EndOnCarrierLoss();
  });
  s.homeDir = ProgramDirectory(programPath);
  s.entryDir = platform::CurrentDirectory();
  s.startDir = AddBackslash(s.entryDir);
  BindDefaultHotKeys(s.hotKeyTable);
  s.hotKeysEnabled = true;
  s.execHook = nullptr;
  s.comPort = 0;
  s.nodeNumber = 1;
}

void InitDoorKit(int& argc, char** argv) {
  InitDoorKit(argc > 0 ? argv[0] : "");
  TakeKitWords(argc, argv);
}

bool FileInDirOrEnv(std::string_view fileName, std::string_view variable) {
  if (platform::FileExists(fileName)) return true;
  const char* value = std::getenv(std::string(variable).c_str());
  return platform::FileExists(AddBackslash(value ? value : "") + std::string(fileName));
}

void DetectBbs() {
  DoorSession& s = Session();
  s.bbsFound = false;
  if (FileInDirOrEnv("Config.RA", SystemDirVariable())) {
    s.bbsFound = true;
    FindRaSystemDir();
  }
  if (!s.bbsFound) {
    // A door started from DOOR32.SYS needs no RemoteAccess BBS: without its
    // configuration the defaults stand.
    if (s.startFromDoor32Sys && !s.configLoaded) return;
    ShowFatalLine(s.configLoaded ? " \xFE Incompatible Remote Access version"
                                 : " \xFE No BBS system detected, halting !");
    NoteNoUsableBbs();
    platform::Halt(0);
  }
}

void DoorStartup() {
  DoorSession& s = Session();
  // Ctrl-Break is a key like any other here; termination signals are handled by
  // the halt routine.
  s.configLoaded = false;
  s.exitInfoLoaded = false;
  s.dorInfoRead = false;
  s.statusKeysLocked = false;
  s.exitInfoPath = ExpandPath(s.startDir + "EXITINFO.BBS");
  s.exitInfo.Clear();
  s.raConfig.Clear();
  s.modemConfig.Clear();
  s.defaultLogFileName = DefaultLogFileName(s.homeDir);
  s.raConfig.setLogFileName(s.defaultLogFileName);
  s.raConfig.SetU8(ra_config::kStatusBg, 7);
  s.raConfig.SetU8(ra_config::kChatMarkerFg, 7);
  s.ansi = true;

  ChooseDropFile();
  DetectBbs();
  if (s.startFromDoor32Sys) StartFromDoor32Sys();

  // Direct video writes change nothing visible on Linux; the flags are kept for
  // the parts of the kit that ask.
  s.directVideo = s.raConfig.directVideo() && !DesqviewPresent();
  s.snowCheck = s.raConfig.snowCheck();
  SetDirectVideo(s.directVideo);
  if (s.started) return;

  s.started = true;
  platform::SetLocalTextAttr(7);
  SetRemoteAttr(7);
  platform::LocalClearWindow();

  if (!s.startFromDoor32Sys) ReadExitInfo();
  // Once the caller is known, before anything else can fail.
  KeepStandardErrorOffCallersLine();
  if (!s.startFromDoor32Sys) {
    ReadDorInfo();
    FindUserOnRecord();
  }
  SetCallerDateFormatSource([] { return Session().exitInfo.dateFormat(); });

  s.localMode = s.exitInfo.baudRate() == 0;
  // The sysop's terminal is standard input/output unless the caller's line is
  // there. It opens as soon as that is known, so that the language warnings
  // and a line that will not open are shown on it.
  platform::SetStdioIsCallerLine(CallerOnStandardStreams());
  platform::OpenLocalTerminal();
  for (const std::string& unusable : platform::UnusableSettings()) WriteLog(unusable + "; not used.");

  // A second to read a language warning before the session goes on.
  LoadLanguage([] { DelayWithKeys(1000); });
  s.shellOutNotice = "\r\n" + PromptText(72) + "\r\n";
  s.shellBackNotice = "\r\n" + PromptText(73) + "\r\n";

  StartRemote();
  InstallOutputChannel();
  StartSessionWatch();
  Hooks().runCommand = [](const std::string& commandLine) { RunExternal(commandLine); };
  WriteUserDoes(kDoorActivityText);

  s.ansi = (s.exitInfo.attribute() & 0x08) != 0;
  s.avatar = (s.exitInfo.attribute2() & 0x02) != 0;
  ChooseCallerCharset();
  ClearScreen();
}

void DoorExitHandler() {
  DoorSession& s = Session();
  if (s.started) {
    // The bar goes, but the BBS gets back the page the sysop had.
    const std::uint8_t page = s.statusPageToReturn != 0 ? s.statusPageToReturn : s.exitInfo.statusPage();
    if (Hooks().showStatusPage != nullptr) Hooks().showStatusPage(kNoStatusBar);
    s.exitInfo.setStatusPage(page);
    if (auto address = platform::ErrorAddr(); address && platform::ExitCode() > 0) {
      ReportRuntimeError(platform::ExitCode(), address->segment, address->offset);
    }
    if (CarrierPresent()) {
      std::cout.flush();
      WaitOutputDrained();
    }
    if (!s.localMode) ClosePort();
    CloseLanguage();
    // Before the record: a record that cannot be written ends the handler,
    // and the other nodes must not see this one busy in a door ever after.
    DeleteUserDoes();
    WriteExitInfo();
    RestoreOutputChannel();
    RestorePlainConsole();
  }
  platform::ChangeDirectory(s.entryDir);
  platform::RefreshLocalScreen();
}

}  // namespace portix
