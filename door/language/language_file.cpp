#include "door/language/language_file.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "door/language/language_state.h"
#include "door/language/prompt_text.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "door/session/startup_message.h"
#include "door/text/blanks.h"
#include "door/text/date_time.h"
#include "platform/dos_file.h"
#include "platform/halt.h"

namespace portix {

using platform::DosFile;
using platform::FileAccess;
using platform::FileSharing;

namespace {

constexpr std::string_view kLanguageTable = "Language.Ra";
constexpr int kFileNotFound = 2;  // the DOS run time's code for a failed open
constexpr std::string_view kNoFileWarning = "WARNING: Unable to open any .RAL file. Some text may be suppressed!";

std::optional<DosFile> OpenShared(std::string_view path) {
  return DosFile::Open(path, FileAccess::Read, FileSharing::DenyWrite);
}

bool CanOpen(std::string_view path) {
  auto file = OpenShared(path);
  if (!file) return false;
  file->TryClose();
  return true;
}

void Warn(std::string_view text) {
  if (Session().showStartupWarnings) ShowLine(text);
}

// Without the colour code: dates go raw into the BBS log and onto the status
// line, where an output code would show as text.
std::string LanguageMonthName(int month) {
  if (month < 1 || month > 12) return std::string();
  return PlainPromptText(static_cast<std::uint16_t>(383 + month));
}

}  // namespace

bool OpenLanguage(std::uint8_t number) {
  if (number == 0) return false;
  DoorSession& s = Session();
  LanguageState& language = Language();
  auto table = OpenShared(s.startDir + std::string(kLanguageTable));
  if (!table) table = OpenShared(s.systemDir + std::string(kLanguageTable));
  if (!table) return false;
  if (table->Size() / LanguageRecord::kSize < number) {
    table->TryClose();
    return false;
  }
  table->Seek(static_cast<std::uint64_t>(number - 1) * LanguageRecord::kSize);
  table->ReadExact(language.languageRecord.Bytes());
  table->Close();
  return CanOpen(language.languageRecord.ralPath());
}

void LoadLanguage(void (*pauseAfterWarning)()) {
  auto pause = [pauseAfterWarning] {
    if (Session().showStartupWarnings && pauseAfterWarning != nullptr) pauseAfterWarning();
  };
  DoorSession& s = Session();
  LanguageState& language = Language();
  CloseLanguage();
  // Dates show the caller's month names from now on (the defaults until a
  // file is open).
  SetMonthNameSource(LanguageMonthName);

  if (s.exitInfo.language() == 0) s.exitInfo.setLanguage(1);
  bool usable = OpenLanguage(s.exitInfo.language());
  if (!usable) {
    Warn("Unable to use requested .RAL file. Trying language 1.");
    pause();
    usable = OpenLanguage(1);
  }
  if (!usable) {
    Warn("Unable to use language 1. Trying " + language.defaultLanguageFile);
    // The BBS knows no language 0 (the door itself reads 0 as 1 above): the
    // caller goes back with the first language, the one the door fell back
    // from. The rest of the record keeps what the last record read left there.
    s.exitInfo.setLanguage(1);
    language.languageRecord.setName("Default");
    language.languageRecord.setRalPath(StripBlanks(language.defaultLanguageFile));
    const std::string path = language.languageRecord.ralPath();
    if (path.empty() || !CanOpen(path)) {
      if (s.showStartupWarnings) {
        ShowLine(kNoFileWarning);
        pause();
        WriteLog(kNoFileWarning);
      }
      return;
    }
  }

  const std::string path = language.languageRecord.ralPath();
  if (path.empty()) return;
  auto file = OpenShared(path);
  if (!file) platform::RunTimeError(kFileNotFound);
  std::array<std::uint8_t, 2> count{};
  file->ReadExact(count);
  language.promptFile = std::move(file);
  language.promptCount = static_cast<std::uint16_t>(count[0] | (count[1] << 8));
}

void CloseLanguage() {
  LanguageState& language = Language();
  // Closing cannot fail in a way the exit handler could act on; it must go on
  // to hand the caller's record back.
  if (language.promptFile) language.promptFile->TryClose();
  language.promptFile.reset();
  language.promptCount = 0;
}

}  // namespace portix
