// Prompt lookup: an arbitrary compiled text file (.RAL) opened as the caller's
// language, then every text number it claims (up to a limit), the numbers
// either side and the largest. A lookup never ends the door and never gives
// more than a DOS string holds, with its colour code; a file too short to
// hold its text count ends the door with run-time error 100 when it is opened.

#include <algorithm>
#include <string>

#include "door/language/language_file.h"
#include "door/language/language_record.h"
#include "door/language/language_state.h"
#include "door/language/prompt_text.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_file.h"

namespace {

constexpr std::size_t kLongestText = 255;
constexpr std::size_t kLongestColourCode = 6;  // "`A255:"
constexpr std::uint16_t kNumbersLookedUp = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  fuzz::ResetSessionInScratch();
  ResetLanguage();
  static const bool tableWritten = [] {
    LanguageRecord record;
    record.setName("Fuzz");
    record.setRalPath(fuzz::ScratchDir() + "FUZZ.RAL");
    fuzz::WriteScratchFile("LANGUAGE.RA", record.Bytes());
    return true;
  }();
  (void)tableWritten;
  fuzz::WriteScratchFile("FUZZ.RAL", std::span(data, size));
  Session().exitInfo.setLanguage(1);

  const std::optional<int> halted = fuzz::RunUntilHalt([] { LoadLanguage(); });
  if (halted) {
    if (size >= 2 || *halted != platform::kDiskReadError) fuzz::Finding("opening the .RAL file ended the door wrongly");
    return 0;
  }
  const std::uint16_t count = Language().promptCount;
  if (!Language().promptFile) fuzz::Finding("the .RAL file was not opened");

  auto lookUp = [](std::uint16_t number) {
    std::string text;
    std::string plain;
    if (fuzz::RunUntilHalt([&] {
          text = PromptText(number);
          plain = PlainPromptText(number);
        })) {
      fuzz::Finding("a prompt lookup ended the door");
    }
    if (plain.size() > kLongestText || text.size() > kLongestText + kLongestColourCode) {
      fuzz::Finding("prompt " + std::to_string(number) + " is longer than a DOS string");
    }
  };
  const std::uint16_t last = std::min(count, kNumbersLookedUp);
  for (std::uint16_t number = 0; number <= last; ++number) lookUp(number);
  lookUp(static_cast<std::uint16_t>(count + 1));
  lookUp(count);
  lookUp(65535);
  CloseLanguage();
  ResetLanguage();
  return 0;
}
