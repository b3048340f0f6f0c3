#include "picker/selection_screen.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "door/input/delay.h"
#include "door/input/idle_wait.h"
#include "door/input/key_input.h"
#include "door/input/local_keys.h"
#include "door/output/terminal_ops.h"
#include "door/output/terminal_state.h"
#include "door/text/case.h"
#include "door/text/numbers.h"
#include "door/text/padding.h"
#include "picker/background.h"
#include "picker/picker_help.h"
#include "platform/local_console.h"

namespace zonepick {

namespace {

constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kEnter = 13;

void Write(std::string_view text) { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }

// The widest page indicator on the screen since the background was last
// drawn: a shorter one ("Page 9 of 10" after "Page 10 of 10", or the next
// list's) is padded with blanks over what the longer one left.
std::size_t indicatorWidthShown = 0;

class SelectionScreen {
 public:
  SelectionScreen(const AreaTable& table, const PickerConfig& config, bool centred)
      : table_(table), config_(config), centred_(centred) {}

  Selection Run() {
    ClearListArea();
    pageCount_ = CountPages(table_, config_.rowsPerPage());
    page_ = 1;
    barRow_ = previousBarRow_ = 1;
    DrawPage();
    DrawPageIndicator();
    // The bar is drawn when it moved or its page was drawn: a key that
    // changes nothing sends nothing.
    bool barShown = false;
    for (;;) {
      portix::DelayWithKeys(10);
      if (!barShown) {
        DrawBar();
        barShown = true;
      }
      portix::DelayWithKeys(15);
      if (!WaitForKey()) {
        // A sysop's hot key drew over the screen (a file shown, a program
        // run): the picker's screen comes back at once.
        ShowBackground();
        DrawOverBackground();
        barShown = false;
        continue;
      }
      const std::uint8_t key = static_cast<std::uint8_t>(portix::UpCaseChar(static_cast<char>(portix::GetKey())));
      if (portix::TakeScreenDrawnOver()) {
        // The session clock wrote a time or inactivity warning over the
        // screen, which stays to be read: the next key brings the whole
        // screen back and does nothing else, so that no choice is made on a
        // list the caller cannot see.
        if (key == 0) portix::GetKey();
        ShowBackground();
        DrawOverBackground();
        barShown = false;
        continue;
      }
      const int barBefore = barRow_;
      const std::uint16_t pageBefore = page_;
      if (key == 0) {
        MoveOn(portix::GetKey());
      } else if (key == 'H') {
        ShowPickerHelp();
        DrawOverBackground();
        barShown = false;
      } else if (key == kEsc) {
        return Selection{.escaped = true, .number = 0};
      } else if (key == kEnter && rowsShown_ > 0) {
        return Selection{.escaped = false, .number = table_.Number(TableRow(barRow_))};
      }
      if (barRow_ != barBefore || page_ != pageBefore) barShown = false;
    }
  }

 private:
  int RowsPerPage() const { return config_.rowsPerPage(); }
  int ScreenRow(int pageRow) const { return config_.listRow() + pageRow - 1; }
  std::size_t TableRow(int pageRow) const {
    return static_cast<std::size_t>(page_ - 1) * RowsPerPage() + static_cast<std::size_t>(pageRow);
  }
  // Rows past the table's end are free rows.
  std::string_view NameAt(int pageRow) const {
    const std::size_t row = TableRow(pageRow);
    return row <= kAreaTableRows ? table_.Name(row) : std::string_view();
  }

  // Waits for a key; false when a sysop's hot key drew over the screen
  // first.
  static bool WaitForKey() {
    for (;;) {
      const bool waiting = portix::KeyWaiting();
      if (portix::TakeHotKeyDrewOver()) return false;
      if (waiting) return true;
      portix::WaitForKeysOrClock();
    }
  }

  // The page and its indicator over a background drawn whole again; the bar
  // follows where it was.
  void DrawOverBackground() {
    indicatorWidthShown = 0;
    DrawPage();
    DrawPageIndicator();
  }

  // The arrow keys. On a page without entries the bar stays on row 1.
  void MoveOn(std::uint8_t scanCode) {
    switch (scanCode) {
      case kUp:
        if (rowsShown_ > 0) barRow_ = barRow_ > 1 ? barRow_ - 1 : rowsShown_;
        break;
      case kDown:
        if (rowsShown_ > 0) barRow_ = barRow_ < rowsShown_ ? barRow_ + 1 : 1;
        break;
      case kLeft:
        if (page_ > 1) {
          --page_;
          DrawPage();
          DrawPageIndicator();
          barRow_ = previousBarRow_ = std::max(rowsShown_, 1);
        }
        break;
      case kRight:
        if (page_ < pageCount_) {
          ++page_;
          DrawPage();
          DrawPageIndicator();
          barRow_ = previousBarRow_ = 1;
        }
        break;
      default:
        break;
    }
  }

  // The row the bar left in the normal colours, the bar's row in the bar
  // colours, and the cursor on the bar's last column.
  void DrawBar() {
    if (previousBarRow_ != barRow_) {
      portix::SetColours(config_.normalFg(), config_.normalBg());
      DrawRowText(ScreenRow(previousBarRow_), NameAt(previousBarRow_));
    }
    portix::SetColours(config_.barFg(), config_.barBg());
    DrawRowText(ScreenRow(barRow_), NameAt(barRow_));
    portix::MoveCursor(config_.listColumn() + config_.columnWidth() - 1, ScreenRow(barRow_));
    previousBarRow_ = barRow_;
  }

  // One row over the whole column width. The cursor is placed before every
  // row, so no line end follows it.
  void DrawRowText(int screenRow, std::string_view name) {
    if (centred_) {
      WriteCentred(config_.listColumn(), config_.listColumn() + config_.columnWidth(), screenRow, name);
    } else {
      portix::MoveCursor(config_.listColumn(), screenRow);
      Write(portix::PadRightSpace(name, config_.columnWidth()));
    }
  }

  // The text centred in columns left .. right - 1, blanks around it. The
  // lead comes from the text's stored length; the blanks after it go from
  // where the text ended on the screen, since output codes in a name take no
  // columns. A text that moved the cursor off its row or past right gets none.
  void WriteCentred(int left, int right, int screenRow, std::string_view text) {
    const int span = right - left;
    const int length = static_cast<int>(text.size());  // never above span: names are cut to the width
    const int lead = span / 2 - length / 2;
    portix::MoveCursor(left, screenRow);
    std::string row(static_cast<std::size_t>(lead), ' ');
    row += text;
    Write(row);
    const platform::CursorPosition at = platform::LocalCursor();
    if (at.row == screenRow && at.column < right) Write(std::string(static_cast<std::size_t>(right - at.column), ' '));
  }

  void ClearListArea() {
    portix::SetColours(7, 0);
    const std::string blanks(config_.columnWidth(), ' ');
    for (int k = 1; k <= RowsPerPage(); ++k) {
      portix::MoveCursor(config_.listColumn(), ScreenRow(k));
      Write(blanks);
    }
  }

  void DrawPage() {
    portix::SetColours(config_.normalFg(), config_.normalBg());
    rowsShown_ = 0;
    for (int k = 1; k <= RowsPerPage(); ++k) {
      const std::string_view name = NameAt(k);
      if (name.empty()) {
        portix::MoveCursor(config_.listColumn(), ScreenRow(k));
        Write(portix::PadRightSpace(" ", config_.columnWidth()));
      } else {
        DrawRowText(ScreenRow(k), name);
        ++rowsShown_;
      }
    }
  }

  void DrawPageIndicator() {
    const int row = ScreenRow(RowsPerPage() + 2);
    portix::MoveCursor(config_.listColumn(), row);
    struct Piece {
      std::string_view colour;
      std::string text;
    };
    const Piece pieces[] = {
        {"`a8:", "["},  {"`a1:", "Page "}, {"`a15:", portix::IntToText(page_)},
        {"`a1:", " of "}, {"`a15:", portix::IntToText(pageCount_)}, {"`a8:", "] <"},
        {"`a15:", "H"}, {"`a8:", ">"}, {"`a1:", "elp"},
    };
    // Up to the screen's right edge, but on the last row only to column 79:
    // a character in column 80 there would scroll both screens. What lies
    // past that is not shown; the colours stay as they are.
    const int lastColumn = row >= portix::LastUsableRow() ? platform::kScreenColumns - 1 : platform::kScreenColumns;
    const std::size_t room = static_cast<std::size_t>(std::max(lastColumn + 1 - config_.listColumn(), 0));
    std::string text;
    std::size_t width = 0;
    for (const Piece& piece : pieces) {
      const std::size_t shown = std::min(piece.text.size(), room - width);
      text += piece.colour;
      text.append(piece.text, 0, shown);
      width += shown;
    }
    // Blanks over what is left of a longer indicator, which stopped there too.
    const std::size_t widthShown = std::min(indicatorWidthShown, room);
    if (width < widthShown) text.append(widthShown - width, ' ');
    indicatorWidthShown = std::max(indicatorWidthShown, width);
    Write(text);
  }

  const AreaTable& table_;
  const PickerConfig& config_;
  const bool centred_;
  std::uint16_t page_ = 1;
  std::uint16_t pageCount_ = 1;
  int barRow_ = 1;
  int previousBarRow_ = 1;
  int rowsShown_ = 0;
};

}  // namespace

std::uint16_t CountPages(const AreaTable& table, std::uint8_t rowsPerPage) {
  std::size_t used = 0;
  for (std::size_t row = 1; row <= kAreaTableRows; ++row) {
    if (!table.Name(row).empty()) ++used;
  }
  const std::size_t perPage = std::max<std::size_t>(rowsPerPage, 1);
  return static_cast<std::uint16_t>(std::max<std::size_t>((used + perPage - 1) / perPage, 1));
}

Selection SelectFromList(const AreaTable& table, const PickerConfig& config, bool centred) {
  return SelectionScreen(table, config, centred).Run();
}

}  // namespace zonepick
