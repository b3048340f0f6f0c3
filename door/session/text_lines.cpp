#include "door/session/text_lines.h"

#include <array>
#include <cstdint>

namespace portix {

std::vector<std::string> ReadFirstTextLines(platform::DosFile& file, std::size_t count, std::size_t maxLength) {
  std::vector<std::string> lines;
  std::string line;
  bool lineStarted = false;
  bool endOfFile = false;
  std::array<std::uint8_t, 512> chunk{};
  const auto endLine = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > maxLength) line.resize(maxLength);
    lines.push_back(std::move(line));
    line.clear();
    lineStarted = false;
  };
  while (lines.size() < count && !endOfFile) {
    const std::size_t read = file.Read(chunk);
    if (read == 0) break;
    for (std::size_t i = 0; i < read && lines.size() < count; ++i) {
      const std::uint8_t ch = chunk[i];
      if (ch == 0x1A) {
        endOfFile = true;
        break;
      }
      if (ch == '\n') {
        endLine();
      } else {
        lineStarted = true;
        if (line.size() <= maxLength) line += static_cast<char>(ch);  // one more, for a CR before the LF
      }
    }
  }
  if (lineStarted && lines.size() < count) endLine();
  return lines;
}

}  // namespace portix
