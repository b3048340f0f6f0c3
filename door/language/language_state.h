#pragma once
// The language part of the door session: the caller's language record and the
// compiled text file (.RAL) the prompts are read from. One instance for the
// run, filled by LoadLanguage at door start-up and released by CloseLanguage in
// the exit handler.

#include <cstdint>
#include <optional>
#include <string>

#include "door/language/language_record.h"
#include "platform/dos_file.h"

namespace portix {

inline constexpr std::size_t kDefaultLanguageFileMax = 80;

struct LanguageState {
  // The chosen Language.Ra record; a made-up "Default" record when the table
  // gave no usable file.
  LanguageRecord languageRecord;
  // The open .RAL file, read-only with other writers denied, while
  // promptCount != 0.
  std::optional<platform::DosFile> promptFile;
  // The number of texts in promptFile; 0 when no file is open.
  std::uint16_t promptCount = 0;
  // The .RAL file tried when no language record works (at most 80 characters).
  std::string defaultLanguageFile = "ENGLISH.RAL";
};

// The language state of this run.
LanguageState& Language();

// Closes any open file and puts the state back to its initial values (tests).
void ResetLanguage();

}  // namespace portix
