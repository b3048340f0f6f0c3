#include "door/input/time_warning.h"

#include <iostream>

#include "door/language/prompt_text.h"
#include "door/output/caller_port.h"
#include "door/text/numbers.h"

namespace portix {

void TimeWarning(int minutesLeft) {
  if (minutesLeft >= 1 && minutesLeft <= 3) {
    std::cout << PromptText(65) + " " + IntToText(minutesLeft) + " " + PromptText(40) + "!\a\r\n";
    std::cout.flush();
  } else if (minutesLeft == 0) {
    std::cout << PromptText(64) + "\r\n";
    std::cout.flush();
    WaitOutputDrained();
  }
}

}  // namespace portix
