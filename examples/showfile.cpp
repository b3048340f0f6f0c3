// showfile [-D DOOR32.SYS] [--page] NAME: the smallest door built on the PORTIX
// kit, to copy from.
//
// It starts a door session the way every kit door does (from the RemoteAccess
// drop files, or from the DOOR32.SYS that "-D PATH" or PORTIX_DROP_FILE
// names, which the kit takes off the command line) and shows the file
// NAME with DisplayFile, so grave-accent codes, ANSI and AVATAR in it reach
// the caller and the sysop's screen like any output of a door. A bare name
// (NEWS) is shown in the variant that suits the caller's terminal (NEWS.ANS,
// NEWS.ASC ...); a name with a directory or an extension is shown as it
// stands. "s" or "S" stops the display; with --page it pauses at every
// screenful with the BBS's more prompt. When the file was shown to its end it
// waits for one key. Then it ends through the kit's exit handler, which hands
// the caller's record back to a RemoteAccess BBS. It keeps the sysop's status
// line of the caller's record, so F1..F10 switch its pages while it runs.

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "door/input/key_input.h"
#include "door/kit/door_startup.h"
#include "door/output/display_file.h"
#include "door/session/startup_message.h"
#include "platform/halt.h"
#include "platform/standard_options.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: showfile [--page] NAME\n"
    "The smallest door on the PORTIX kit: started as the BBS starts a door, it shows\n"
    "the file NAME to the caller (a bare name in the variant for his terminal:\n"
    "NAME.ANS, NAME.AVT, NAME.ASC ...), waits for a key and hands the caller's record\n"
    "back to the BBS. S stops the display.\n"
    "  --page     stop at every screenful with the BBS's more prompt\n"
    "  --help     show this text\n"
    "  --version  show the program's and the door kit's version\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (auto code = platform::AnswerStandardOption(words, "showfile", kUsage, std::cout)) return *code;
  portix::InitDoorKit(argc, argv);
  portix::DoorStartup();

  bool paging = false;
  std::string name;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--page") {
      paging = true;
    } else {
      name = argv[i];
    }
  }
  if (name.empty()) {
    portix::ShowLine("Usage: showfile [--page] NAME");
    platform::Halt(0);
  }

  const std::uint8_t result = portix::DisplayFile(name, "sS", paging);
  if (result == portix::kDisplayNoFile) {
    portix::ShowLine("Cannot open " + name);
  } else if (result == portix::kDisplayShown) {
    portix::GetKey();
  }
  // Otherwise a stop key or the more prompt's stop answer ended the display,
  // and with it the door.
  platform::Halt(0);
}
