#include "door/output/more_prompt.h"

#include <optional>
#include <string_view>

#include "door/language/prompt_text.h"
#include "door/output/output_channel.h"
#include "door/output/output_hooks.h"
#include "door/output/terminal_state.h"
#include "door/text/case.h"
#include "door/text/numbers.h"

namespace portix {

namespace {

constexpr std::size_t kShownFrom = 4;  // characters 1 to 4 are not shown
constexpr char kEnter = 13;

// The answer an upper-cased key gives; none for keys that are not the
// prompt's.
std::optional<MoreAnswer> AnswerFor(std::string_view prompt, char key) {
  constexpr MoreAnswer kAnswers[] = {MoreAnswer::Continue, MoreAnswer::Stop, MoreAnswer::NonStop};
  if (key == kEnter) return MoreAnswer::Continue;
  for (std::size_t i = 0; i < std::size(kAnswers) && i < prompt.size(); ++i) {
    if (UpCaseChar(prompt[i]) == key) return kAnswers[i];
  }
  return std::nullopt;
}

}  // namespace

std::string MorePromptText() { return PromptText(kMorePromptNumber).substr(0, kMorePromptMax); }

MoreAnswer AskMore(const std::string& prompt) {
  const std::uint8_t savedAttr = CurrentAttr();
  const std::string_view shown = prompt.size() > kShownFrom ? std::string_view(prompt).substr(kShownFrom) : "";
  WriteOutput("`A7:" + std::string(shown));

  std::optional<MoreAnswer> answer;
  while (!answer) {
    const char key = UpCaseChar(static_cast<char>(Hooks().getKey()));
    if (key == 0) {
      Hooks().getKey();  // the scan code of an extended key
      continue;
    }
    answer = AnswerFor(prompt, key);
  }

  std::string restore = "`A" + IntToText(savedAttr) + ":";
  for (std::size_t i = 0; i < shown.size(); ++i) restore += "\b \b";
  WriteOutput(restore);
  return *answer;
}

}  // namespace portix
