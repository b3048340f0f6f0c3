// CREDITS: the credits show of the door's authors on the local screen.

#include <iostream>
#include <string_view>
#include <vector>

#include "credits/console.h"
#include "credits/credits_run.h"
#include "platform/halt.h"
#include "platform/standard_options.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: credits\n"
    "The credits show of the door's authors on this terminal (80 x 25): screen\n"
    "strobes, a title screen, a blinking screen until a key is pressed, then the\n"
    "credits page. Enter goes on, Enter again ends it. PORTIX_LOCAL, PORTIX_VIDEO\n"
    "and PORTIX_KEYS work as for the door.\n"
    "  --help     show this text\n"
    "  --version  show the program's and the door kit's version\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (auto code = platform::AnswerStandardOption(words, "credits", kUsage, std::cout)) return *code;
  platform::InstallSignalHandlers();
  credits::OpenConsole();
  credits::RunCredits();
}
