#pragma once
// Settings of the local side (PORTIX_LOCAL, PORTIX_KEYS, PORTIX_VIDEO) that
// were given but could not be used: the program goes on without them (no
// terminal, no keys, the screen in memory only), and says why where it can,
// in its log, since a sysop would otherwise wonder why his monitor shows
// nothing.

#include <string>
#include <vector>

namespace platform {

// Notes "NAME value: reason".
void NoteUnusableSetting(const char* name, const std::string& value, const std::string& reason);
// What was noted, in order.
const std::vector<std::string>& UnusableSettings();

}  // namespace platform
