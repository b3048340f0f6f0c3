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

void Write(std::string_view text) {
  std::cout << text;
  std::cout.flush();
}

// The message's own codes may clear the screen, which picks up again: the
// file is out of the way before a character of it is shown, and a pickup
// inside the showing finds nothing to do.
bool showing = false;

// Shows the message a block at a time as it reads it, so that however much
// other nodes left in the file, the door holds no more than a block of it.
// Lines end with CR LF, LF or CR, as a DOS text file's reader takes them, and
// each goes out with CR LF; a Ctrl+A waits for Enter; a Ctrl+Z ends the text.
void ShowMessage(platform::DosFile& file) {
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

  std::array<std::uint8_t, 4096> block;
  bool lineOpen = false;  // text of a line has been shown, its end not yet
  bool afterCr = false;   // an LF now is the second half of CR LF
  for (;;) {
    const std::size_t count = file.Read(block);
    if (count == 0) break;
    const std::string_view text(reinterpret_cast<const char*>(block.data()), count);
    std::size_t run = 0;  // the start of what is not written yet
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char ch = text[i];
      const bool secondHalfOfCrLf = afterCr && ch == '\n';
      afterCr = false;
      if (ch == kEndOfText) {
        Write(text.substr(run, i - run));
        if (lineOpen) Write("\r\n");
        return;
      }
      if (secondHalfOfCrLf) {
        run = i + 1;
      } else if (ch == '\r' || ch == '\n') {
        Write(text.substr(run, i - run));
        Write("\r\n");
        lineOpen = false;
        afterCr = ch == '\r';
        run = i + 1;
      } else if (ch == kWaitForEnter) {
        Write(text.substr(run, i - run));
        lineOpen = true;
        GetKeyFrom("\r");
        run = i + 1;
      } else {
        lineOpen = true;
      }
    }
    Write(text.substr(run));
  }
  if (lineOpen) Write("\r\n");
}

}  // namespace

void NodeMessagePickup() {
  if (showing || !Session().raConfig.multiLine()) return;
  const std::string name = NodeMessageFileName();
  std::optional<platform::DosFile> file =
      platform::DosFile::Open(name, platform::FileAccess::Read, platform::FileSharing::Compatibility);
  if (!file) return;
  // Out of the way before a character is shown; the open file reads on.
  if (!platform::DeleteFile(name)) platform::RunTimeError(platform::kFileAccessDenied);
  ShowMessage(*file);
  file->Close();
  ClearScreen();
}

}  // namespace portix
