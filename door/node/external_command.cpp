#include "door/node/external_command.h"

#include <iostream>
#include <string>

#include "door/node/command_interpreter.h"
#include "door/node/command_markers.h"
#include "door/node/program_call.h"
#include "door/output/caller_port.h"
#include "door/output/output_hooks.h"
#include "door/output/screen_drawings.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "door/session/drop_files.h"
#include "door/session/status_page_requests.h"
#include "platform/child_process.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/halt.h"
#include "platform/local_terminal.h"

namespace portix {

namespace {


void ShowStatusPage(int request) {
  if (Hooks().showStatusPage != nullptr) Hooks().showStatusPage(request);
}

void EnterDirectory(const std::string& directory) {
  if (!platform::ChangeDirectory(directory)) platform::RunTimeError(platform::kPathNotFound);
}

// A program named with a directory is a DOS or host path (case-blind, drives
// mapped); a bare name is looked for on PATH.
std::string HostProgram(const std::string& program) {
  if (program.find_first_of("/\\:") == std::string::npos) return program;
  return platform::HostPath(program);
}

// The sysop's terminal, in a session of the program's own: the door's
// controlling terminal may be its caller's line (a caller on standard input
// and output), which must not reach the sysop's shell.
platform::ChildConsole SysopsConsole() {
  const int in = platform::LocalTerminalInputFd();
  const int out = platform::LocalTerminalOutputFd();
  return platform::ChildConsole{.in = in, .out = out, .err = out, .ownSession = true};
}

// Step 9 of the DOS runner also gave the interrupt vectors the run time had
// taken back to their owners around the exec, and steps 7 and 10 shrank and
// grew the door's memory block; a Linux process owns neither, so the child
// simply starts beside the door.
void StartProgram(const ProgramCall& call, bool useHook, ProgramConsole console) {
  DoorSession& s = Session();
  if (call.program.empty()) return;
  switch (call.refusal) {
    case Refusal::kNone: break;
    case Refusal::kRecordNamesProgram:
      WriteLog("Command not run: its program name comes from the caller's record.");
      return;
    case Refusal::kRecordInArithmetic:
      WriteLog("Command not run: the shell would read the caller's record as arithmetic.");
      return;
  }
  // Whatever the program shows is on the screens past the door's output.
  CountScreenDrawing();
  if (useHook && s.execHook != nullptr) {
    s.execHook(call.program, call.parameters);
    return;
  }
  platform::ChildProgram child{.program = HostProgram(call.program), .arguments = call.arguments};
  // In a local session the caller is the sysop at his terminal.
  const bool sysopsTerminal = console == ProgramConsole::SysopsTerminal ||
                              (s.localMode && platform::LocalTerminalOutputFd() >= 0);
  if (sysopsTerminal) child.console = SysopsConsole();
  platform::SuspendLocalTerminal();
  platform::RunChildProgram(child);
  platform::ResumeLocalTerminal();
}

}  // namespace

void RunExternal(std::string_view commandLine, ProgramConsole console) {
  DoorSession& s = Session();
  const ExpandedCommand command = ExpandMarkers(commandLine, SessionMarkerValues());

  const bool clockWasFrozen = s.clockFrozen;
  s.clockFrozen = true;
  WriteExitInfo();
  ShowStatusPage(kNoStatusBar);
  const std::string returnTo = platform::CurrentDirectory();
  EnterDirectory(s.entryDir);
  const ProgramCall call = PlanProgramCall(command, CommandInterpreter());
  WriteUserOnRecord();

  // What the door sent comes before what the program sends.
  std::cout.flush();
  WaitOutputDrained();
  const bool releasePort = !command.keepPort && !s.localMode;
  if (releasePort) ReleasePortForProgram();
  StartProgram(call, command.useHook, console);
  if (releasePort) ReopenPortAfterProgram();

  s.idleTicks = 0;
  s.idleTicksAtCheck = 0;
  EnterDirectory(returnTo);
  ReadExitInfo();
  if (!command.keepChatRequest) s.exitInfo.SetU8(exit_info::kWantsChat, 0);
  ShowStatusPage(s.exitInfo.statusPage() + kForcedRedraw);
  s.clockFrozen = clockWasFrozen;
  WriteUserOnRecord();
}

}  // namespace portix
