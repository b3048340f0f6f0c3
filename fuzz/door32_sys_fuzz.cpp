// DOOR32.SYS: an arbitrary text file, which either starts a session or is
// refused with a text naming what is wrong. Reading it never ends the door;
// a refusal never carries a control character of the file (it is shown on
// the sysop's screen); a session always has a caller's name and, unless it
// is local, a speed other than the local 0 and the descriptor's line.

#include <string>

#include "door/session/door32_sys.h"
#include "door/session/door_session.h"
#include "door/text/numbers.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  fuzz::ResetSessionInScratch();
  fuzz::WriteScratchFile("DOOR32.SYS", std::span(data, size));
  Door32Read read;
  if (fuzz::RunUntilHalt([&] { read = ReadDoor32Sys(fuzz::ScratchDir() + "DOOR32.SYS"); })) {
    fuzz::Finding("the door ended while reading DOOR32.SYS");
  }
  if (!read.file) {
    if (read.error.find("DOOR32.SYS") == std::string::npos) fuzz::Finding("a refusal that does not name the file");
    for (unsigned char ch : read.error) {
      if (ch < 32 || ch == 127) fuzz::Finding("a refusal with a control character");
    }
    return 0;
  }
  StartSessionFromDoor32Sys(*read.file);
  const DoorSession& s = Session();
  if (s.exitInfo.userName().empty()) fuzz::Finding("a session without the caller's name");
  const bool local = read.file->line == Door32Line::Local;
  if ((s.exitInfo.baudRate() == 0) != local) fuzz::Finding("the record's speed disagrees with the line");
  const std::string fd = IntToText(read.file->descriptor);
  if (!local && s.callerLine != (read.file->line == Door32Line::Telnet ? "telnet:" : "fd:") + fd) {
    fuzz::Finding("the caller's line is not the descriptor's");
  }
  return 0;
}
