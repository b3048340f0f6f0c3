#include "door/session/startup_message.h"

#include <iostream>
#include <string>

#include "platform/screen_renderer.h"
#include "platform/standard_error.h"

namespace portix {

void ShowLine(std::string_view text) {
  std::cout << text << "\r\n";
  std::cout.flush();
}

void WriteToStandardError(std::string_view text) {
  std::string utf8;
  for (unsigned char ch : text) {
    if (ch == '\a') continue;
    utf8 += (ch >= 32 && ch < 127) ? std::string(1, static_cast<char>(ch)) : platform::Cp437ToUtf8(ch);
  }
  utf8 += '\n';
  platform::WriteStandardError(utf8);
}

void ShowFatalLine(std::string_view text) {
  ShowLine(text);
  WriteToStandardError(text);
}

}  // namespace portix
