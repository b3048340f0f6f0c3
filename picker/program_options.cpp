#include "picker/program_options.h"

#include "platform/standard_options.h"

namespace zonepick {

std::string PickerUsage() {
  return "Usage: zonepick [-D DOOR32.SYS] [FILE | MAIL] [AREA] [CENTER]\n"
         "A door for RemoteAccess 2.x BBSes: the caller picks his current file or message\n"
         "area from the BBS's own lists, and the choice goes back to the BBS in his\n"
         "EXITINFO.BBS. The BBS starts it in the node's directory; ZONEPICK.CFG (and the\n"
         "background ZONEPICK.ANS) lie in the directory of the path it is started by.\n"
         "  FILE      file areas (the default)\n"
         "  MAIL      message areas\n"
         "  AREA      no group list: the areas of the caller's current group\n"
         "  CENTER    the list's rows centred\n"
         "  -D PATH   the caller comes from the DOOR32.SYS at PATH (first words only);\n"
         "            the areas are still the RemoteAccess BBS's, and nothing goes back\n"
         "Any letter case, one leading - or / allowed, later words win; the BBS's log\n"
         "names any other word.\n"
         "Settings, from the environment:\n"
         "  RA                    the BBS's system directory\n"
         "  ELEBBS                the BBS's system directory when RA is not set\n"
         "  COMSPEC               the command interpreter (default SHELL, else /bin/sh)\n"
         "  PORTIX_PORT           the caller's line: stdio (default), fd:N, telnet:N,\n"
         "                        serial, or a device path\n"
         "  PORTIX_LOCAL          the sysop's terminal: none, tty or a terminal device\n"
         "  PORTIX_VIDEO          a file holding the sysop's screen, for zonepick-monitor\n"
         "  PORTIX_KEYS           a FIFO read as the sysop's keyboard\n"
         "  PORTIX_DRIVE_X        the host directory of DOS drive X:\n"
         "  PORTIX_CHARSET        the caller's characters: cp437 (default), utf8, or auto\n"
         "                        (his terminal is asked once at start)\n"
         "  PORTIX_STALL_SECONDS  how long the caller's line may take no output before\n"
         "                        the caller counts as gone (default 180)\n"
         "  PORTIX_DROP_FILE      a DOOR32.SYS to start from, as -D PATH does\n"
         "  PORTIX_LOG            the log where the BBS names none (default PORTIX.LOG\n"
         "                        in the door's directory)\n"

         "  --help     show this text\n"
         "  --version  show the program's and the door kit's version\n"
         "The README: " +
         platform::ReadmeLocation() + "\n";
}

}  // namespace zonepick
