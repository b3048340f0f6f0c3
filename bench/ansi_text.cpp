#include "bench/ansi_text.h"

namespace bench {

std::string AnsiText(std::size_t size) {
  static const char* const kColours[] = {"\x1B[0;1;33;44m", "\x1B[0;36m", "\x1B[1;37m", "\x1B[0;31;40m", "\x1B[32m"};
  std::string text;
  unsigned line = 0;
  while (text.size() < size) {
    // A long screen mostly scrolls; now and then a box or a menu puts its
    // line in place.
    if (line % 8 == 0) text += "\x1B[" + std::to_string(line % 23 + 1) + ";1H";
    for (int run = 0; run < 6; ++run) {
      text += kColours[(line + run) % 5];
      text += "The Harbour Light BBS ";
    }
    if (line % 4 == 0) text += "`a14:files`a7:";
    text += "\xB0\xB1\xB2\xDB\r\n";
    ++line;
  }
  text.resize(size);
  return text;
}

}  // namespace bench
