// zonepick-monitor VIDEOFILE [KEYSFIFO]: watch a running door's sysop screen
// and type its sysop keys (tools/monitor/screen_monitor.h).

#include <iostream>
#include <string>
#include <string_view>

#include "tools/monitor/screen_monitor.h"

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (argc < 2 || argc > 3 || first == "-h" || first == "--help") {
    std::cerr << "Usage: zonepick-monitor VIDEOFILE [KEYSFIFO]\n"
                 "Shows the sysop's screen of a running door (its PORTIX_VIDEO file) and passes the\n"
                 "keys typed here into its PORTIX_KEYS FIFO. Ctrl+] leaves; the door goes on.\n";
    return argc < 2 || argc > 3 ? 2 : 0;
  }
  std::string error;
  monitor::RunScreenMonitor(argv[1], argc > 2 ? argv[2] : "", &error);
  std::cerr << "zonepick-monitor: " << error << "\n";
  return 2;
}
