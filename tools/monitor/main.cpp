// zonepick-monitor VIDEOFILE [KEYSFIFO]: watch a running door's sysop screen
// and type its sysop keys (tools/monitor/screen_monitor.h).

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/standard_options.h"
#include "tools/monitor/screen_monitor.h"

namespace {

std::string Usage() {
  return "Usage: zonepick-monitor VIDEOFILE [KEYSFIFO]\n"
         "Shows the sysop's screen of the door running on a node (its PORTIX_VIDEO file)\n"
         "and passes the keys typed here into its PORTIX_KEYS FIFO. Ctrl+] leaves; the door\n"
         "goes on. When the door ends, the monitor says so and shows the node's next door.\n"
         "  --help     show this text\n"
         "  --version  show the program's and the door kit's version\n"
         "The README: " +
         platform::ReadmeLocation() + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  // "-h" as well: a file of that name is no screen file, and a monitor that
  // waited for it would look like one that hangs.
  if (!words.empty() && words[0] == "-h") words[0] = "--help";
  if (auto code = platform::AnswerStandardOption(words, "zonepick-monitor", Usage(), std::cout)) return *code;
  if (words.empty() || words.size() > 2) {
    std::cerr << Usage();
    return 2;
  }
  std::string error;
  monitor::RunScreenMonitor(argv[1], argc > 2 ? argv[2] : "", &error);
  std::cerr << "zonepick-monitor: " << error << "\n";
  return 2;
}
