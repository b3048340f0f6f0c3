#include "door/output/display_file.h"

#include <array>
#include <optional>

#include "door/output/any_key.h"
#include "door/output/caller_port.h"
#include "door/output/display_page.h"
#include "door/output/display_variant.h"
#include "door/output/output_channel.h"
#include "door/output/more_prompt.h"
#include "door/output/stop_keys.h"
#include "door/session/door_session.h"
#include "platform/dos_file.h"
#include "platform/wait.h"

namespace portix {

namespace {

constexpr std::size_t kReadSize = 128;
// How often the wait for the caller's output looks at the line again.
constexpr int kDrainLookMs = 10;

bool displayActive = false;
bool displayPaging = false;

// Waits while carrier is present and output is still on its way to the
// caller; with stop keys a key that StopKeyPressed takes ends the wait.
void WaitOutputGone(bool withStopKeys) {
  for (;;) {
    const std::uint16_t status = PortStatus();
    if ((status & kStatusCarrier) == 0 || (status & kStatusTransmitEmpty) != 0) return;
    if (withStopKeys) {
      if (StopKeyPressed()) return;
      WaitForKeyInput(kDrainLookMs);
    } else {
      // Keys are left waiting for the door, so they must not wake this wait.
      platform::DelayMs(kDrainLookMs);
    }
  }
}

// The end of a display that was not stopped at the more prompt.
std::uint8_t EndDisplay(bool nested, bool withStopKeys) {
  std::uint8_t result = kDisplayShown;
  if (withStopKeys && !nested && StopKeyPressed()) result = WaitStopKey();
  if (!nested) WaitOutputGone(withStopKeys);
  // A key that already ended the display stays the result.
  if (!nested && result == kDisplayShown && StopKeyPressed()) result = WaitStopKey();
  return result;
}

// Last step of a top-level display, however it ends.
void FinishTopLevel() {
  SetStopKeys("");
  FlushKeys();
  displayActive = false;
}

}  // namespace

bool DisplayActive() { return displayActive; }
bool DisplayPaging() { return displayPaging; }

std::uint8_t DisplayFile(std::string_view name, std::string_view stopKeys, bool paging) {
  const bool nested = displayActive;
  const bool outerPaging = displayPaging;
  displayActive = true;
  displayPaging = paging;
  std::optional<platform::DosFile> file = OpenDisplayVariant(name);
  if (!file) {
    displayActive = nested;
    displayPaging = outerPaging;
    return kDisplayNoFile;
  }
  const std::string prompt = MorePromptText();
  if (!nested) SetStopKeys(stopKeys);
  const bool withStopKeys = !stopKeys.empty();

  DisplayPage page(Session().exitInfo.screenLength());
  std::array<std::uint8_t, kReadSize> block{};
  std::string_view pending;
  bool atEnd = false;
  std::optional<std::uint8_t> stopped;
  for (;;) {
    if (atEnd && pending.empty()) break;
    if (withStopKeys && StopKeyPressed()) break;
    if (pending.empty()) {
      const std::size_t got = file->Read(block);
      atEnd = got < block.size();
      pending = std::string_view(reinterpret_cast<const char*>(block.data()), got);
    }
    if (!paging) {
      WriteOutput(pending);
      pending = {};
      continue;
    }
    const std::size_t walked = page.Walk(pending);
    WriteOutput(pending.substr(0, walked));
    pending.remove_prefix(walked);
    if (!page.Full()) continue;
    const MoreAnswer answer = AskMore(prompt);
    if (answer == MoreAnswer::Stop) {
      stopped = kDisplayStopped;
      break;
    }
    if (answer == MoreAnswer::Continue) page.NextPage();
    if (answer == MoreAnswer::NonStop) paging = false;
  }
  file->Close();

  const std::uint8_t result = stopped ? *stopped : EndDisplay(nested, withStopKeys);
  if (!nested) FinishTopLevel();
  displayPaging = outerPaging;
  return result;
}

}  // namespace portix
