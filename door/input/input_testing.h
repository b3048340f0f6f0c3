#pragma once
// A door session for tests of key input and the session clock: started, a
// remote caller on one end of a socket pair (the test plays the caller on the
// other end), the sysop's keys through a PORTIX_KEYS FIFO, the kit's channel
// behind std::cout, a fake clock, and the door log in a temporary directory.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "door/output/caller_line_testing.h"
#include "door/output/output_hooks.h"
#include "platform/clock.h"

namespace portix::testing {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The caller sends bytes / hangs up.
  void CallerSends(std::string_view bytes);
  void CallerHangsUp();
  // What the caller has received since the last call, with the output the
  // line gathered pushed first, as before the door waits.
  std::string Received();
  // From now until the next Received, the caller reads what he is sent as it
  // comes (a door that waits for its output to be taken needs a reader).
  void KeepReading();
  // The sysop types terminal bytes (decoded as his terminal's keys).
  void SysopTypes(std::string_view bytes);

  // Every key waiting now, read with GetKey while KeyWaiting says so.
  std::string WaitingKeys();

  // The door log, "" when nothing was logged.
  std::string Log() const;
  // A path in the test's own directory.
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // The text of screen row 1..25 from column (1-based), count cells.
  std::string ScreenText(int column, int row, int count) const;
  std::uint8_t ScreenAttr(int column, int row) const;

  platform::FakeClock clock;

 private:
  std::string dir_;
  SocketCallerLine line_;
  int keysFd_ = -1;
  OutputHooks savedHooks_{};
  CallerReader reader_;
  std::ostream* savedTie_ = nullptr;
};

// Installed as the exit procedure in tests that end the door: writes
// "end timeLimit=<n> elapsed=<n> carrier=<0|1>" to standard error.
void ReportSessionAtExit();

}  // namespace portix::testing
