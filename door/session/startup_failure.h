#pragma once
// Why the door could not start, for the sysop: beside the text the caller and
// the sysop's screen get (which stays as it is), one line
//
//   "ZONEPICK.CFG /bbs/doors/zonepick/ZONEPICK.CFG: not writable: Permission denied; back to the BBS."
//
// in the BBS's log and on standard error. The log is the BBS's once CONFIG.RA
// has been read (it names the log); before that the door knows no log of the
// BBS, and standard error alone says it, so that a door started by hand writes
// no file of its own anywhere.

#include <string_view>

#include "platform/dos_file.h"

namespace portix {

// Notes "what: why; back to the BBS.".
void NoteStartupFailure(std::string_view what, std::string_view why);

// The same for a file that did not open as asked: "NAME HOSTPATH: reason"
// (platform::WhyOpenFails), or with the reason given.
void NoteFileFailure(std::string_view name, std::string_view dosPath, platform::FileAccess access,
                     platform::FileSharing sharing);
void NoteFileFailure(std::string_view name, std::string_view dosPath, std::string_view why);

// No usable CONFIG.RA: none in the start directory or in RA's, one that does
// not open, or one of a version before RemoteAccess 2.00.
void NoteNoUsableBbs();

}  // namespace portix
