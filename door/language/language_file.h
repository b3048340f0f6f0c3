#pragma once
// Choosing and opening the caller's language at door start-up.
//
// The caller's record names a language by number; record n of the BBS's
// language table Language.Ra (start directory first, then the BBS's system
// directory) names the compiled text file (.RAL) of language n. LoadLanguage
// falls back to language 1, then to Language().defaultLanguageFile, and
// announces each fallback when Session().showStartupWarnings is set:
//   "Unable to use requested .RAL file. Trying language 1."   (then a pause)
//   "Unable to use language 1. Trying <defaultLanguageFile>"
//   "WARNING: Unable to open any .RAL file. Some text may be suppressed!"
//                                             (then a pause, and the BBS log)
// Without any file the door runs on with the built-in prompts.

#include <cstdint>

namespace portix {

// Reads record number of Language.Ra into Language().languageRecord and tells
// whether the .RAL file it names can be opened (the path is used as written:
// relative to the current directory unless it names a directory). False when
// Language.Ra cannot be opened in either directory, holds fewer than number
// records, or number is 0.
bool OpenLanguage(std::uint8_t number);

// Runs once at door start-up, after the drop files are read: chooses the
// language (exitInfo.language 0 becomes 1, and it is 1 too when only the
// default file is left), keeps the chosen .RAL file open for reading with
// other writers denied, sets Language().promptCount, and makes the month names of the date
// helpers come from the language. The final open and the read of the text
// count end the program with a run-time error when they fail, since the file
// opened a moment before.
//
// pauseAfterWarning gives the reader a moment after a warning that the
// caller's session may be in trouble; start-up waits there with the session
// serviced. Not set: no pause.
void LoadLanguage(void (*pauseAfterWarning)() = nullptr);

// Closes the .RAL file when one is open and sets promptCount to 0. Called by
// the exit handler; a second call does nothing.
void CloseLanguage();

}  // namespace portix
