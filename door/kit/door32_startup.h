#pragma once
// Starting a door from DOOR32.SYS, the drop file of today's BBSes, instead of
// the RemoteAccess drop files. The file is named by the kit's words
// "-D PATH" at the front of the door's command line (InitDoorKit(argc, argv)
// takes them off before the door reads its own words) or by the setting
// PORTIX_DROP_FILE; the words win.

namespace portix {

// Takes "-D PATH" off the front of the command line: the two words go, the
// later ones move up and argc shrinks; argv[0] stays. A "-D" without a word
// after it still means DOOR32.SYS, one that start-up cannot find.
void TakeKitWords(int& argc, char** argv);

// Decides at door start-up whether the session comes from DOOR32.SYS (the
// kit's words, else PORTIX_DROP_FILE), in Session().startFromDoor32Sys and
// door32SysPath.
void ChooseDropFile();

// Reads the DOOR32.SYS and builds the session from it (door/session/
// door32_sys.h). A file that cannot start a session ends the program with
// exit code 0 and no session, its error on the sysop's screen, on standard
// error and in the log.
void StartFromDoor32Sys();

}  // namespace portix
