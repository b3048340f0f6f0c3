// Language.Ra: an arbitrary language table from which door start-up picks the
// caller's language, falling back to language 1 and then to the default
// file, for the caller's language numbers that matter (none, the first, past
// the table's end). The compiled text file a record names may be anything,
// so a halt when it turns out unreadable is an outcome; texts counted without
// a file open are a finding.

#include <set>
#include <string>

#include "door/language/language_file.h"
#include "door/language/language_state.h"
#include "door/language/language_record.h"
#include "door/language/prompt_text.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  fuzz::ResetSessionInScratch();
  ResetLanguage();
  fuzz::WriteScratchFile("LANGUAGE.RA", std::span(data, size));

  const std::size_t records = size / LanguageRecord::kSize;
  const std::set<std::size_t> numbers = {0, 1, 2, records, records + 1, 255};
  DoorSession& s = Session();
  for (const std::size_t number : numbers) {
    if (number > 255) continue;
    s.exitInfo.setLanguage(static_cast<std::uint8_t>(number));
    fuzz::RunUntilHalt([] {
      LoadLanguage();
      PromptText(1);
    });
    const LanguageState& language = Language();
    if (language.promptCount != 0 && !language.promptFile) {
      fuzz::Finding("texts counted without a language file open");
    }
    CloseLanguage();
  }
  ResetLanguage();
  return 0;
}
