#include "credits/credits_run.h"

#include "credits/console.h"
#include "credits/credit_texts.h"
#include "credits/dos_output.h"
#include "credits/images.h"
#include "credits/packed_screen.h"
#include "platform/halt.h"
#include "platform/video_memory.h"

namespace credits {
namespace {

constexpr int kStrobePasses = 29;

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kLightGrey = 7;
constexpr int kWhite = 15;

template <std::size_t N>
void ShowPackedScreen(const std::array<std::uint8_t, N>& image) {
  UnpackScreen(image, platform::VideoMemory::Screen().Bytes(), static_cast<std::uint16_t>(N));
  ShowScreen();
}

void ShowAnsiClear() {
  AnsiClearScreen();
  ShowScreen();
}

void WriteAt(const PlacedText& placed) {
  CursorTo(placed.column, placed.row);
  SetTextColour(placed.colour);
  WriteText(placed.text);
}

// Each pass flashes the screen light grey; the first clear of the next pass
// turns it black again.
void Strobe() {
  for (int pass = 0; pass < kStrobePasses; ++pass) {
    ClearScreen();
    SetBackground(kBlue);
    Delay(25);
    SetBackground(kLightGrey);
    Delay(30);
    ClearScreen();
    SetBackground(kBlack);
    Delay(30);
  }
}

// Alternates the loop image with its prompt on a black screen. The key is only
// looked at, never read: it is the first key of the line input that follows.
void BlinkUntilKey() {
  do {
    ShowAnsiClear();
    ShowPackedScreen(BlinkImage);
    Delay(100);
    SetBackground(kBlack);
    Delay(100);
    ClearScreen();
    WriteAt(kLoopPrompt);
    Delay(100);
    ShowPackedScreen(BlinkImage);
  } while (!KeyWaiting());
}

}  // namespace

void RunCredits() {
  Strobe();

  ShowAnsiClear();
  ShowPackedScreen(TitleImage);
  Delay(2000);

  BlinkUntilKey();

  ClearScreen();
  Delay(100);
  SetBackground(kBlack);
  Delay(100);
  ClearScreen();
  Delay(100);
  ReadLine();

  for (const PlacedText& line : kCreditPage) WriteAt(line);

  Delay(2500);
  WriteAt(kFinalPrompt);
  Delay(100);
  ReadLine();

  ClearScreen();
  SetTextColour(kWhite);
  platform::Halt(0);
}

}  // namespace credits
