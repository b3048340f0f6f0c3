#include "credits/dos_output.h"

#include <string_view>

#include "credits/ansi_console_driver.h"

namespace credits {
namespace {

// The colour entry for light grey, with the black background put before its "m".
constexpr std::string_view kLightGreyOnBlack = "\x1b[0;37;40m";
constexpr std::string_view kClearScreen = "\x1b[2J";

AnsiConsoleDriver& StandardOutputDriver() {
  static AnsiConsoleDriver driver;
  return driver;
}

}  // namespace

void DosWriteChar(std::uint8_t ch) { StandardOutputDriver().Feed(ch); }

void AnsiClearScreen() {
  for (char ch : kLightGreyOnBlack) DosWriteChar(static_cast<std::uint8_t>(ch));
  for (char ch : kClearScreen) DosWriteChar(static_cast<std::uint8_t>(ch));
}

}  // namespace credits
