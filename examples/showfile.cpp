// showfile NAME: the smallest door built on the PORTIX kit, to copy from.
//
// It starts a door session the way every kit door does, writes the bytes of
// the file NAME to standard output (so grave-accent codes, ANSI and AVATAR in
// it reach the caller and the sysop's screen like any output of a door),
// waits for one key and ends through the kit's exit handler, which hands the
// caller's record back to the BBS. It keeps the sysop's status line of the
// caller's record, so F1..F10 switch its pages while it waits.

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "door/output/output_hooks.h"
#include "door/kit/door_startup.h"
#include "door/session/startup_message.h"
#include "platform/dos_file.h"
#include "platform/halt.h"

int main(int argc, char** argv) {
  portix::InitDoorKit(argc > 0 ? argv[0] : "showfile");
  portix::DoorStartup();

  if (argc < 2) {
    portix::ShowLine("Usage: showfile NAME");
    platform::Halt(0);
  }
  std::optional<platform::DosFile> file =
      platform::DosFile::Open(argv[1], platform::FileAccess::Read, platform::FileSharing::DenyWrite);
  if (!file) {
    portix::ShowLine(std::string("Cannot open ") + argv[1]);
    platform::Halt(0);
  }
  std::uint8_t block[4096];
  while (std::size_t got = file->Read(block)) {
    std::cout.write(reinterpret_cast<const char*>(block), static_cast<std::streamsize>(got));
  }
  file->Close();
  std::cout.flush();

  portix::Hooks().getKey();
  platform::Halt(0);
}
