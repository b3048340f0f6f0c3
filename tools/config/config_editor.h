#pragma once
// zonepick-config FILE [name=value...]: shows ZONEPICK.CFG as name=value
// lines (tools/config/config_settings.h), or sets the fields named.
//
// FILE is found as the door finds its configuration: under any letter case.
// Setting creates a missing FILE with the sample door's values first; only
// the bytes of the fields set change, the reserved bytes and any bytes past
// the record stay as they are. The settings are taken all or none: a word that
// is no setting, or a result the door could not use (PickerConfig::IsUsable),
// leaves FILE as it was, and the new content replaces the old at once
// (platform/whole_file.h), so FILE is never half written. A FILE shorter than
// the record is neither shown nor set: the door cannot read it, and what its
// missing bytes should be is not the editor's guess.
//
// "--help" and "--version" as the first word print the usage or the program's
// and the door kit's versions; no other word is an option (after FILE they
// are settings like any other word).
//
// Exit code 0 when FILE was shown and the door can use it, or was set; 1 with
// the reasons on the error stream otherwise (FILE then unchanged).

#include <ostream>
#include <span>
#include <string_view>

namespace zonepick_config {

// words: the command line after the program's name.
int RunConfigEditor(std::span<const std::string_view> words, std::ostream& out, std::ostream& err);

}  // namespace zonepick_config
