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

// Said on the row below the door's screen when the terminal has one.
std::string HelpLine() {
  return std::string("\x1b[") + std::to_string(kHelpRow) + ";1H\x1b[0;7m" + kHelpText + "\x1b[0m\x1b[K";
}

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
  platform::AddFinalStep([] { std::cout << "\x1b[K" << "zonepick-monitor ended; the door goes on.\n"; });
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
  int quietMs = 0;  // how long neither the screen changed nor a key came
  for (;;) {
    const std::optional<int> nowRows = platform::LocalTerminalRows();
    if (nowRows != rows) fullRedraw = true;  // resized: the terminal's picture is lost
    rows = nowRows;
    screenFile.Read(cells);  // a moment without the file keeps the last picture
    if (fullRedraw || cells != drawn) {
      std::string after = kHideCursor;
      if (fullRedraw && rows && *rows >= kHelpRow) after += HelpLine();
      platform::DrawOnLocalTerminal(platform::VideoMemory(cells.data()), platform::CursorPosition{1, 1}, fullRedraw,
                                    after);
      drawn = cells;
      fullRedraw = false;
      quietMs = 0;
    }

    int waitMs = quietMs >= kQuietAfterMs ? kQuietRefreshMs : kRefreshMs;
    if (changes.Fd() >= 0) waitMs = kWatchedRefreshMs;
    if (!platform::WaitLocalKey(waitMs, changes.Fd())) quietMs += waitMs;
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
