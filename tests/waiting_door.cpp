#include "tests/waiting_door.h"

#include <filesystem>

#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {

WaitingDoor::WaitingDoor(const std::string& showfileBinary, const std::string& text) {
  sample_bbs::SampleBbsOptions options;
  options.directory = bbs_.path();
  options.baudRate = 38400;
  sample_bbs::SampleBbs written;
  if (!sample_bbs::WriteSampleBbs(options, written).ok()) return;
  std::filesystem::create_symlink(showfileBinary, written.doorDir / "showfile");
  WriteFile(bbs_ / "show.txt", text);

  DoorCommand command;
  command.program = (written.doorDir / "showfile").string();
  command.args = {bbs_ / "show.txt"};
  command.directory = written.nodeDir.string();
  command.env = {{"RA", written.systemDir.string()},
                 {"PORTIX_LOCAL", "none"},
                 {"PORTIX_PORT", "fd:0"},
                 {"PORTIX_VIDEO", screenFile()}};
  keys_.Attach(command);
  caller_.Attach(command);
  process_.emplace(command);
  caller_.CloseDoorEnd();
  // The caller takes what he is sent, as a terminal does: the door waits for
  // its output to reach him before it shows a file.
  ok_ = ReadUntil(caller_.fd(), "press a key").find("press a key") != std::string::npos &&
        WaitForScreen(screenFile(), "press a key");
}

}  // namespace e2e
