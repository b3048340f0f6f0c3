#include "door/input/node_message_pickup.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "door/input/key_input.h"
#include "door/output/control_codes.h"
#include "door/output/terminal_ops.h"
#include "door/session/door_session.h"
#include "door/text/numbers.h"
#include "door/text/paths.h"
#include "platform/dos_file.h"
#include "platform/halt.h"

namespace portix {

namespace {

constexpr char kWaitForEnter = 1;  // Ctrl+A
constexpr char kEndOfText = 26;    // Ctrl+Z ends a DOS text file

std::string NodeMessageFileName() {
  const DoorSession& s = Session();
  const std::string dir = s.raConfig.nodeFileDir();
  return (dir.empty() ? s.systemDir : AddBackslash(dir)) + "NODE" + IntToText(s.nodeNumber) + ".RA";
}

std::string ReadWhole(platform::DosFile& file) {
  std::string text;
  std::array<std::uint8_t, 4096> buffer;
  for (;;) {
    const std::size_t count = file.Read(buffer);
    if (count == 0) break;
    text.append(reinterpret_cast<const char*>(buffer.data()), count);
  }
  if (const std::size_t end = text.find(kEndOfText); end != std::string::npos) text.resize(end);
  return text;
}

// One line of the message: the text between Ctrl+A codes written whole.
void ShowLine(std::string_view line) {
  for (;;) {
    const std::size_t stop = line.find(kWaitForEnter);
    std::cout << line.substr(0, stop);
    std::cout.flush();
    if (stop == std::string_view::npos) break;
    GetKeyFrom("\r");
    line.remove_prefix(stop + 1);
  }
  std::cout << "\r\n";
  std::cout.flush();
}

// The message's own codes may clear the screen, which picks up again: the
// file is out of the way before a character of it is shown, and a pickup
// inside the showing finds nothing to do.
bool showing = false;

void ShowMessage(std::string_view text) {
  // Cleared however the showing ends, so that a run which goes on after a halt
  // (the fuzz targets catch halts) still picks messages up.
  struct Showing {
    Showing() { showing = true; }
    ~Showing() { showing = false; }
  } shown;
  // Another caller may have written the message: its codes show colours and
  // data, but none of them runs a command, shows a file or hangs up, and a
  // sequence it leaves open ends with it.
  const ControlCodeScope othersText(ActingCodes::Dropped);

  // Lines end with CR LF, LF or CR, as a DOS text file's reader takes them.
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\r\n");
    ShowLine(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    const std::size_t next = end + (rest.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    rest.remove_prefix(next);
  }
}

}  // namespace

void NodeMessagePickup() {
  if (showing || !Session().raConfig.multiLine()) return;
  const std::string name = NodeMessageFileName();
  std::optional<platform::DosFile> file =
      platform::DosFile::Open(name, platform::FileAccess::Read, platform::FileSharing::Compatibility);
  if (!file) return;
  const std::string text = ReadWhole(*file);
  file->Close();
  if (!platform::DeleteFile(name)) platform::RunTimeError(platform::kFileAccessDenied);
  ShowMessage(text);
  ClearScreen();
}

}  // namespace portix
