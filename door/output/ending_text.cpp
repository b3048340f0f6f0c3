#include "door/output/ending_text.h"

#include <iostream>

#include "door/output/output_codes.h"
#include "door/session/startup_message.h"

namespace portix {

void ShowEndingText(std::string_view text) {
  std::cout << text;
  std::cout.flush();
  WriteToStandardError(VisibleText(text));
}

}  // namespace portix
