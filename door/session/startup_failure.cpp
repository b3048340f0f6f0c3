#include "door/session/startup_failure.h"

#include <cstdlib>
#include <string>

#include "door/session/bbs_config.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "door/session/ra_config.h"
#include "door/session/startup_message.h"
#include "door/text/paths.h"
#include "platform/dos_path.h"

namespace portix {

void NoteStartupFailure(std::string_view what, std::string_view why) {
  const std::string line = std::string(what) + ": " + std::string(why) + "; back to the BBS.";
  if (Session().configLoaded) WriteLog(line);
  WriteToStandardError(line);
}

void NoteFileFailure(std::string_view name, std::string_view dosPath, std::string_view why) {
  NoteStartupFailure(std::string(name) + " " + platform::HostPath(dosPath), why);
}

void NoteFileFailure(std::string_view name, std::string_view dosPath, platform::FileAccess access,
                     platform::FileSharing sharing) {
  NoteFileFailure(name, dosPath, platform::WhyOpenFails(dosPath, access, sharing));
}

void NoteNoUsableBbs() {
  const DoorSession& s = Session();
  // Where the BBS was looked for: the start directory, then the directory
  // RA (or ELEBBS) names.
  const std::string variable = SystemDirVariable();
  const char* ra = std::getenv(variable.c_str());
  const std::string here = s.startDir + "Config.RA";
  const std::string there = AddBackslash(ra != nullptr ? ra : "") + "Config.RA";
  const std::string found = platform::FileExists(here) ? here : platform::FileExists(there) ? there : "";
  if (found.empty()) {
    NoteStartupFailure("CONFIG.RA", "not in " + s.entryDir +
                                        (ra != nullptr ? std::string(" nor in ") + ra + " (" + variable + ")"
                                                       : ", and RA is not set"));
  } else if (!s.configLoaded) {
    NoteFileFailure("CONFIG.RA", found, platform::FileAccess::Read, platform::FileSharing::DenyWrite);
  } else {
    NoteFileFailure("CONFIG.RA", found,
                    "version " + std::to_string(s.raConfig.configVersion()) + ", older than RemoteAccess 2.00's " +
                        std::to_string(ra_config::kMinimumVersion));
  }
}

}  // namespace portix
