#include "tools/sample_bbs/background_screen.h"

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

namespace {

// Code page 437 drawing characters.
constexpr char kDoubleTopLeft = '\xC9';
constexpr char kDoubleTopRight = '\xBB';
constexpr char kDoubleBottomLeft = '\xC8';
constexpr char kDoubleBottomRight = '\xBC';
constexpr char kDoubleHorizontal = '\xCD';
constexpr char kDoubleVertical = '\xBA';
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kTeeRight = '\xC3';  // the left border's junction
constexpr char kTeeLeft = '\xB4';   // the right border's junction
constexpr char kLightShade = '\xB0';
constexpr char kMediumShade = '\xB1';
constexpr char kDarkShade = '\xB2';
constexpr char kSquare = '\xFE';

constexpr std::uint8_t kFrame = 0x09;   // light blue
constexpr std::uint8_t kShade = 0x01;   // blue
constexpr std::uint8_t kTitle = 0x0E;   // yellow
constexpr std::uint8_t kAccent = 0x0B;  // light cyan
constexpr std::uint8_t kText = 0x07;    // light grey
constexpr std::uint8_t kNote = 0x03;    // cyan
constexpr std::uint8_t kDim = 0x08;     // dark grey
constexpr std::uint8_t kKey = 0x0F;     // white

constexpr int kHeaderBottom = 4;

class Painter {
 public:
  explicit Painter(BackgroundGrid& grid) : grid_(grid) {}

  // Cells outside the screen are dropped; control characters become blanks,
  // since the door's output path would act on them.
  void Put(int row, int column, char character, std::uint8_t attr) {
    if (row < 1 || row > kBackgroundRows || column < 1 || column > kBackgroundColumns) return;
    if (static_cast<unsigned char>(character) < 0x20 || character == '\x7F') character = ' ';
    grid_[row - 1][column - 1] = {character, attr};
  }
  void Text(int row, int column, std::string_view text, std::uint8_t attr) {
    for (char c : text) Put(row, column++, c, attr);
  }
  void TextRight(int row, int lastColumn, std::string_view text, std::uint8_t attr) {
    Text(row, lastColumn - static_cast<int>(text.size()) + 1, text, attr);
  }
  void Line(int row, int left, int right, char character, std::uint8_t attr) {
    for (int column = left; column <= right; ++column) Put(row, column, character, attr);
  }
  void Box(int top, int left, int bottom, int right, bool doubleLine, std::uint8_t attr) {
    Line(top, left + 1, right - 1, doubleLine ? kDoubleHorizontal : kHorizontal, attr);
    Line(bottom, left + 1, right - 1, doubleLine ? kDoubleHorizontal : kHorizontal, attr);
    for (int row = top + 1; row < bottom; ++row) {
      Put(row, left, doubleLine ? kDoubleVertical : kVertical, attr);
      Put(row, right, doubleLine ? kDoubleVertical : kVertical, attr);
    }
    Put(top, left, doubleLine ? kDoubleTopLeft : kTopLeft, attr);
    Put(top, right, doubleLine ? kDoubleTopRight : kTopRight, attr);
    Put(bottom, left, doubleLine ? kDoubleBottomLeft : kBottomLeft, attr);
    Put(bottom, right, doubleLine ? kDoubleBottomRight : kBottomRight, attr);
  }
  // A title set into a box's top border, centred.
  void BoxTitle(int top, int left, int right, std::string_view title, std::uint8_t attr) {
    int width = right - left - 1;
    if (static_cast<int>(title.size()) + 2 > width) return;
    Text(top, left + 1 + (width - static_cast<int>(title.size())) / 2, title, attr);
  }

 private:
  BackgroundGrid& grid_;
};

void PaintHeader(Painter& paint, std::string_view bbsName) {
  paint.Box(1, 1, kHeaderBottom, kBackgroundColumns, true, kFrame);
  const char shades[] = {kLightShade, kMediumShade, kDarkShade};
  for (int i = 0; i < 3; ++i) {
    paint.Put(2, 3 + i, shades[i], kShade);
    paint.Put(2, kBackgroundColumns - 2 - i, shades[i], kShade);
  }
  paint.Text(2, 7, bbsName.substr(0, 40), kTitle);
  paint.TextRight(2, kBackgroundColumns - 6, "AREA SELECTOR", kAccent);
  paint.Text(3, 7, "Choose a group, then an area: it becomes your current one.", kText);
}

// The frame around the list, or nothing when the list leaves no room for it.
// Returns the frame's right column, or 0.
int PaintListFrame(Painter& paint, const PickerConfigSpec& config) {
  int top = config.listRow - 1;
  int bottom = config.IndicatorRow() + 1;
  int left = config.listColumn - 2;
  int right = config.listColumn + config.columnWidth + 1;
  if (!config.FitsScreen() || top <= kHeaderBottom || bottom > kBackgroundRows || left < 1 ||
      right > kBackgroundColumns) {
    return 0;
  }
  paint.Box(top, left, bottom, right, false, kFrame);
  paint.BoxTitle(top, left, right, " Make your choice ", kKey);
  // The spare row between the list and its page indicator.
  int spare = config.listRow + config.rowsPerPage;
  paint.Put(spare, left, kTeeRight, kFrame);
  paint.Line(spare, left + 1, right - 1, kHorizontal, kDim);
  paint.Put(spare, right, kTeeLeft, kFrame);
  return right;
}

void PaintKeyPanel(Painter& paint, const PickerConfigSpec& config, int frameRight) {
  constexpr int kPanelWidth = 27;
  int left = frameRight + 3;
  int right = kBackgroundColumns - 1;
  int top = config.listRow - 1;
  int bottom = config.IndicatorRow() + 1;
  if (frameRight == 0 || right - left + 1 < kPanelWidth) return;
  paint.Box(top, left, bottom, right, false, kFrame);
  paint.BoxTitle(top, left, right, " Keys ", kKey);

  struct KeyLine {
    std::string_view key;
    std::string_view meaning;
  };
  constexpr KeyLine kKeys[] = {
      {"Up/Down", "move the bar"}, {"Left/Right", "turn the page"}, {"Enter", "choose"},
      {"Esc", "go back"},          {"H", "help"},
  };
  constexpr std::string_view kNotes[] = {"Only the groups and areas", "your security level opens",
                                         "are listed."};
  int row = top + 2;
  for (const KeyLine& line : kKeys) {
    if (row >= bottom) return;
    paint.Text(row, left + 2, line.key, kKey);
    paint.Text(row, left + 13, line.meaning, kText);
    ++row;
  }
  if (row + 1 >= bottom) return;
  paint.Line(++row, left + 2, right - 2, kHorizontal, kDim);
  row += 2;
  for (std::string_view note : kNotes) {
    if (row >= bottom) return;
    paint.Text(row++, left + 2, note, kNote);
  }
}

void PaintFooter(Painter& paint, int firstFreeRow) {
  if (firstFreeRow <= kBackgroundRows - 1) {
    paint.Line(kBackgroundRows - 1, 1, kBackgroundColumns, kHorizontal, kDim);
  }
  if (firstFreeRow <= kBackgroundRows) {
    constexpr std::string_view kLine = "Your choice goes back to the BBS with you when you leave.";
    int column = (kBackgroundColumns - static_cast<int>(kLine.size())) / 2 + 1;
    paint.Put(kBackgroundRows, column - 2, kSquare, kAccent);
    paint.Text(kBackgroundRows, column, kLine, kNote);
    paint.Put(kBackgroundRows, column + static_cast<int>(kLine.size()) + 1, kSquare, kAccent);
  }
}

// The ANSI colour numbers of the PC colours 0..7.
constexpr char kAnsiColour[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

std::string Sgr(std::uint8_t attr) {
  std::string sgr = "\x1B[0";
  if (attr & 0x08) sgr += ";1";
  if (attr & 0x80) sgr += ";5";
  sgr += ";3";
  sgr += kAnsiColour[attr & 7];
  sgr += ";4";
  sgr += kAnsiColour[(attr >> 4) & 7];
  sgr += 'm';
  return sgr;
}

std::uint8_t Background(std::uint8_t attr) { return (attr >> 4) & 7; }

}  // namespace

BackgroundGrid BuildBackgroundGrid(std::string_view bbsName, const PickerConfigSpec& config) {
  BackgroundGrid grid;
  Painter paint(grid);
  PaintHeader(paint, bbsName);
  int frameRight = PaintListFrame(paint, config);
  PaintKeyPanel(paint, config, frameRight);
  PaintFooter(paint, frameRight != 0 ? config.IndicatorRow() + 2 : kHeaderBottom + 1);
  // Whatever the layout, the picker's own cells stay blank.
  for (int row = config.listRow; row < config.listRow + config.rowsPerPage; ++row) {
    paint.Line(row, config.listColumn, config.listColumn + config.columnWidth - 1, ' ', kText);
  }
  paint.Line(config.IndicatorRow(), config.listColumn, config.listColumn + kIndicatorWidth - 1, ' ', kText);
  return grid;
}

std::string EncodeAnsi(const BackgroundGrid& grid) {
  std::string out;
  int current = -1;  // the attribute the terminal was last set to; -1 = not yet set
  for (int r = 0; r < kBackgroundRows; ++r) {
    const auto& row = grid[r];
    // Trailing blanks on black are left to the cleared screen.
    int last = kBackgroundColumns - 1;
    while (last >= 0 && row[last].character == ' ' && Background(row[last].attr) == 0) --last;
    for (int c = 0; c <= last; ++c) {
      const BackgroundCell& cell = row[c];
      // A blank shows only its background.
      bool same = cell.character == ' ' ? current >= 0 && Background(static_cast<std::uint8_t>(current)) ==
                                                                Background(cell.attr)
                                        : current == cell.attr;
      if (!same) {
        out += Sgr(cell.attr);
        current = cell.attr;
      }
      out += cell.character;
      if (cell.character == '`') out += '`';
    }
    if (r + 1 < kBackgroundRows) out += "\r\n";
  }
  out += "\x1B[0m";
  return out;
}

WriteStatus WriteBackground(const std::filesystem::path& path, std::string_view bbsName,
                            const PickerConfigSpec& config) {
  return WriteText(path, EncodeAnsi(BuildBackgroundGrid(bbsName, config)));
}

}  // namespace sample_bbs
