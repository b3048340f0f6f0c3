#include "tools/monitor/screen_monitor.h"

#include <array>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>

#include "platform/fifo_writer.h"
#include "platform/file_change_watch.h"
#include "platform/halt.h"
#include "platform/local_terminal.h"
#include "platform/video_file_reader.h"
#include "platform/video_memory.h"

namespace monitor {

namespace {

constexpr int kHelpRow = 26;
constexpr const char* kHelpText = "zonepick-monitor: Ctrl+] leaves the monitor; the door goes on.";
constexpr const char* kHideCursor = "\x1b[?25l";  // the door's cursor is not in its screen file

// Whose screen the picture is: a running door's, or none's.
enum class Door { Running, Ended, NotYetStarted };

// What is said of a screen no door shows any more (or yet).
std::string NoticeText(Door door) {
  if (door == Door::Ended) return "The door has ended; waiting for the node's next door. Ctrl+] leaves.";
  if (door == Door::NotYetStarted) return "No door has started yet; waiting for the node's door. Ctrl+] leaves.";
  return "";
}

std::string LineAt(int row, const std::string& text) {
  return "\x1b[" + std::to_string(row) + ";1H\x1b[0;7m" + text + "\x1b[0m\x1b[K";
}

// Said on the row below the door's screen when the terminal has one; on a
// terminal of 25 rows the notice of an ended door stands over the screen's
// last row, so that a picture no door shows is never taken for a live one.
std::string Notes(Door door, std::optional<int> rows, bool fullRedraw) {
  const bool helpRow = rows && *rows >= kHelpRow;
  if (helpRow) return fullRedraw ? LineAt(kHelpRow, door == Door::Running ? kHelpText : NoticeText(door)) : "";
  return door == Door::Running ? "" : LineAt(platform::kScreenRows, NoticeText(door));
}

// For the last words: whether a door still runs when the monitor leaves.
bool doorRunsOn = false;

// A screen file that does not exist in a directory that does: a door started
// later creates it.
bool NotYetThere(const std::string& videoFile) {
  std::error_code failed;
  const std::filesystem::path path(videoFile);
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  return !std::filesystem::exists(path, failed) && !failed && std::filesystem::is_directory(directory, failed);
}

void BlankScreen(std::span<std::uint8_t, platform::kScreenBytes> cells) {
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 7;
  }
}

}  // namespace

void RunScreenMonitor(const std::string& videoFile, const std::string& keysFifo, std::string* error) {
  platform::InstallSignalHandlers();
  // This terminal is the monitor's own, whatever the door's settings say.
  for (const char* variable : {"PORTIX_LOCAL", "PORTIX_KEYS", "PORTIX_VIDEO"}) unsetenv(variable);

  std::array<std::uint8_t, platform::kScreenBytes> cells{};
  platform::VideoFileReader screenFile(videoFile);
  if (NotYetThere(videoFile)) {
    BlankScreen(cells);  // the node's first door has yet to start
  } else if (!screenFile.Read(cells, error)) {
    return;
  }
  std::optional<platform::FifoWriter> keys;
  if (!keysFifo.empty()) {
    keys.emplace(keysFifo);
    if (!keys->IsFifo(error)) return;
  }
  // After the terminal is given back (the steps run last to first).
  // The line may still hold the help text below the door's screen: cleared first.
  platform::AddFinalStep([] {
    std::cout << "\x1b[K" << (doorRunsOn ? "zonepick-monitor ended; the door goes on.\n" : "zonepick-monitor ended.\n");
  });
  platform::SetStdioIsCallerLine(false);
  platform::OpenLocalTerminal();
  if (!platform::LocalTerminalPresent() || platform::LocalTerminalInputFd() < 0) {
    *error = "the monitor needs a terminal on its standard input and output";
    return;
  }

  platform::FileChangeWatch changes(videoFile);
  std::optional<int> rows;
  bool fullRedraw = true;
  std::array<std::uint8_t, platform::kScreenBytes> drawn{};
  std::optional<Door> drawnDoor;
  bool lookSoon = false;
  int quietMs = 0;  // how long neither the screen changed nor a key came
  for (;;) {
    const std::optional<int> nowRows = platform::LocalTerminalRows();
    if (nowRows != rows) fullRedraw = true;  // resized: the terminal's picture is lost
    rows = nowRows;
    // A moment without the file keeps the last picture.
    const bool there = screenFile.Read(cells);
    const Door door = screenFile.HeldByAProgram() ? Door::Running : there ? Door::Ended : Door::NotYetStarted;
    doorRunsOn = door == Door::Running;
    if (door != drawnDoor) fullRedraw = true;  // the notice comes or goes
    drawnDoor = door;
    if (fullRedraw || cells != drawn) {
      std::string after = kHideCursor + Notes(door, rows, fullRedraw);
      platform::DrawOnLocalTerminal(platform::VideoMemory(cells.data()), platform::CursorPosition{1, 1}, fullRedraw,
                                    after);
      drawn = cells;
      fullRedraw = false;
      quietMs = 0;
    }

    int waitMs = quietMs >= kQuietAfterMs ? kQuietRefreshMs : kRefreshMs;
    // The end of a door is heard (its file closed) a moment before the kernel
    // lets go of its lock: after news of a running door, look again soon.
    if (changes.Fd() >= 0) waitMs = lookSoon ? kRefreshMs : kWatchedRefreshMs;
    const bool woken = platform::WaitLocalKey(waitMs, changes.Fd());
    if (!woken) quietMs += waitMs;
    lookSoon = woken && door == Door::Running;
    changes.TakeEvents();  // the file is read at the top of the loop in any case
    std::string typed;
    bool quit = false;
    while (auto byte = platform::ReadLocalKeyByte()) {
      if (*byte == static_cast<std::uint8_t>(kQuitKey)) {
        quit = true;
        break;
      }
      typed += static_cast<char>(*byte);
    }
    if (!typed.empty()) quietMs = 0;
    if (!typed.empty() && keys && !keys->Write(typed)) platform::LocalBeep();
    if (quit || platform::LocalTerminalInputFd() < 0) platform::Halt(0);
  }
}

}  // namespace monitor
