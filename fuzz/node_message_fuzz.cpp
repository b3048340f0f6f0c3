// Messages for the node: an arbitrary NODE1.RA, written by another node (its
// text may come from another caller), shown through the output path after a
// screen clear and then deleted. The caller has typed a few Enters for the
// Ctrl+A pauses; a pause beyond them ends the door at its wait. The message
// must be gone afterwards unless the door ended, and the screen model sane.
// Nothing in the message may act: no command runs (commands in text are
// allowed) and the line stays up.
//
// Input: the file.

#include <string>

#include "door/input/session_watch.h"
#include "door/output/caller_line_testing.h"
#include "door/output/caller_port.h"
#include "door/output/output_hooks.h"
#include "door/output/terminal_ops.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/dos_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  static platform::FakeClock clock;
  platform::SetCurrentClock(&clock);
  fuzz::ResetSessionInScratch();
  DoorSession& s = Session();
  s.ansi = true;
  s.raConfig.SetU8(ra_config::kMultiLine, 1);
  s.raConfig.SetU8(ra_config::kTextCommandsAllowed, 1);
  testing::ResetOutputPath();
  fuzz::WriteScratchFile("NODE1.RA", std::span(data, size));

  fuzz::DiscardingCallerLine line;
  line.Sends(std::string(16, '\r'));
  const OutputHooks outputOnly = Hooks();
  const bool ended = fuzz::RunUntilHalt([] {
                       StartSessionWatch();
                       // Output itself never waits (a halt inside a write
                       // would pass a destructor); the pickup's own wait for
                       // Enter ends the door once the caller's keys are used.
                       fuzz::AnswerWaitsAtOnce();
                       Hooks().pollKeys = nullptr;
                       Hooks().runCommand = [](const std::string&) { fuzz::Finding("the message ran a command"); };
                       fuzz::EndAtTheNextWait();
                       ClearScreen();
                     }).has_value();
  // The session watch goes before the caller's line does: its key poll would
  // take the closing line for a hang-up and end the door.
  Hooks() = outputOnly;
  fuzz::CheckScreenModel(platform::ConsoleWindow{});
  if (!ended && !CarrierPresent()) fuzz::Finding("the message hung up");
  if (!ended && platform::FileExists(fuzz::ScratchDir() + "NODE1.RA")) fuzz::Finding("the message was not deleted");
  fuzz::RemoveScratchFile("NODE1.RA");
  return 0;
}
