#pragma once
// Setting the door session up and handing it back.
//
// InitDoorKit runs first thing in main: it installs DoorExitHandler as the exit
// procedure of every end (platform::Halt), records the program's own directory
// and the directory it was started in. DoorStartup then finds the BBS, reads
// its configuration and the caller's drop files (the RemoteAccess ones, or a
// DOOR32.SYS) and prepares both screens; it does not return when the session
// cannot start. DoorExitHandler writes the
// caller's record back, releases what start-up took and returns to the start
// directory.

#include <string>
#include <string_view>

namespace portix {

// programPath: argv[0] as the program was started.
void InitDoorKit(std::string_view programPath);
// The same for a door's main, which then reads its own words from argc and
// argv: the kit's words at the front ("-D PATH", a DOOR32.SYS to start from;
// door/kit/door32_startup.h) are taken off them first.
void InitDoorKit(int& argc, char** argv);
void DoorStartup();
void DoorExitHandler();

// Finds CONFIG.RA (here, or in the directory of SystemDirVariable, RA or
// ELEBBS) and reads the BBS configuration; ends the program with
// " \xFE No BBS system detected, halting !" or " \xFE Incompatible Remote Access
// version" when there is no usable one. A start from DOOR32.SYS goes on
// without a CONFIG.RA, not with one that is too old.
void DetectBbs();

// True when fileName exists in the current directory, or else in the directory
// named by the environment variable (unset: the current directory again).
bool FileInDirOrEnv(std::string_view fileName, std::string_view variable);

// The directory of a program path as started: made absolute against the
// current directory (or found on PATH when it names no directory), cut after
// its last separator. Symbolic links are not resolved, so a binary linked into
// each door directory finds the configuration beside the link.
std::string ProgramDirectory(std::string_view programPath);

}  // namespace portix
