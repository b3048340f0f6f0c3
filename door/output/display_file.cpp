#include "door/output/display_file.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "door/output/any_key.h"
#include "door/output/caller_port.h"
#include "door/output/display_page.h"
#include "door/output/display_variant.h"
#include "door/output/output_channel.h"
#include "door/output/more_prompt.h"
#include "door/output/stop_keys.h"
#include "door/session/door_session.h"
#include "platform/dos_file.h"
#include "platform/local_console.h"

namespace portix {

namespace {

constexpr std::size_t kReadSize = 128;
// The blocks come from the disk in reads this large: a system call for every
// block would cost more than writing it.
constexpr std::size_t kReadAheadSize = 16384;
// How often the wait for the caller's output looks at the line again while a
// stop key may end it: at first briefly (a caller who keeps up has the last
// bytes within a millisecond), then less often while the output is still on
// its way.
constexpr int kDrainLookMs = 1;
constexpr int kDrainLookMaxMs = 250;

bool displayActive = false;
bool displayPaging = false;
// Displays showing a file now, and the nested ones the top-level display has
// shown so far.
int displayDepth = 0;
int nestedDisplays = 0;

// A display in progress, counted for as long as it shows its file, however
// it ends.
struct DisplayLevel {
  DisplayLevel() { ++displayDepth; }
  ~DisplayLevel() { --displayDepth; }
  DisplayLevel(const DisplayLevel&) = delete;
  DisplayLevel& operator=(const DisplayLevel&) = delete;
};

// The file in blocks of kReadSize bytes, read ahead from the disk.
class BlockReader {
 public:
  explicit BlockReader(platform::DosFile& file) : file_(file), buffer_(kReadAheadSize) {}

  // The next block: kReadSize bytes, fewer only at the end of the file.
  std::string_view Next() {
    if (end_ - head_ < kReadSize && !fileEnd_) {
      std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(head_), buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
                buffer_.begin());
      end_ -= head_;
      head_ = 0;
      const std::size_t got = file_.Read(std::span<std::uint8_t>(buffer_).subspan(end_));
      fileEnd_ = got < buffer_.size() - end_;
      end_ += got;
    }
    const std::size_t size = std::min(kReadSize, end_ - head_);
    const std::string_view block(reinterpret_cast<const char*>(buffer_.data() + head_), size);
    head_ += size;
    return block;
  }

 private:
  platform::DosFile& file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t head_ = 0;
  std::size_t end_ = 0;
  bool fileEnd_ = false;
};

// Waits while carrier is present and output is still on its way to the
// caller; with stop keys a key that StopKeyPressed takes ends the wait.
void WaitOutputGone(bool withStopKeys) {
  if (!withStopKeys) {
    // Keys are left waiting for the door: the line's own drain, which they do
    // not wake.
    WaitOutputDrained();
    return;
  }
  // A caller who takes nothing for the stall limit is gone (carrier lost).
  for (int lookMs = kDrainLookMs;; lookMs = std::min(lookMs * 2, kDrainLookMaxMs)) {
    if (!OutputOnItsWay(lookMs == kDrainLookMs)) return;
    if (StopKeyPressed()) return;
    WaitForKeyInput(lookMs);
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
  if (nested && (displayDepth >= kMaxDisplayNesting || nestedDisplays >= kMaxNestedDisplays)) return kDisplayNoFile;
  const bool outerPaging = displayPaging;
  displayActive = true;
  displayPaging = paging;
  std::optional<platform::DosFile> file = OpenDisplayVariant(name);
  if (!file) {
    displayActive = nested;
    displayPaging = outerPaging;
    return kDisplayNoFile;
  }
  const DisplayLevel level;
  if (nested) {
    ++nestedDisplays;
  } else {
    nestedDisplays = 0;
  }
  const std::string prompt = MorePromptText();
  if (!nested) SetStopKeys(stopKeys);
  const bool withStopKeys = !stopKeys.empty();

  DisplayPage page(Session().exitInfo.screenLength());
  BlockReader blocks(*file);
  // The file goes out in small pieces; its line ends scroll the sysop's
  // screen once for many of them.
  const platform::DeferredScrolls scrollsAtOnce;
  std::string_view pending;
  bool atEnd = false;
  std::optional<std::uint8_t> stopped;
  for (;;) {
    if (atEnd && pending.empty()) break;
    // A stop key met in a nested display ends the outer ones too.
    if (nested ? StopAsked() : withStopKeys && StopKeyPressedBetweenPieces()) break;
    if (pending.empty()) {
      pending = blocks.Next();
      atEnd = pending.size() < kReadSize;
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
    // After a stop key nothing shows, the prompt neither.
    if (StopAsked()) break;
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
