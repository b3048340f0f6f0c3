#include "door/output/display_page.h"

namespace portix {

namespace {

constexpr std::uint16_t kCommonScreenLength = 24;
constexpr int kLastColumn = 80;

}  // namespace

DisplayPage::DisplayPage(std::uint16_t screenLength)
    : screenLength_(screenLength < 2 ? kCommonScreenLength : screenLength) {}

std::size_t DisplayPage::Walk(std::string_view text) {
  std::size_t walked = 0;
  while (walked < text.size() && line_ < screenLength_) {
    const char ch = text[walked++];
    if (column_ == kLastColumn) {
      ++line_;
      column_ = 0;
      continue;
    }
    switch (ch) {
      case 7:
        break;
      case 8:
        if (column_ > 1) --column_;
        break;
      case 10:
        ++line_;
        break;
      case 12:
        line_ = 0;
        column_ = 0;
        break;
      case 13:
        column_ = 1;
        break;
      default:
        ++column_;
    }
  }
  return walked;
}

}  // namespace portix
