#pragma once
// A door session for tests of the output path: started, no status line, the
// caller's line on one end of a socket pair (what the caller receives is read
// from the other end) and the kit's channel behind std::cout.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "door/output/caller_line_testing.h"
#include "platform/local_console.h"

namespace portix::testing {

enum class Emulation { Plain, Ansi, Avatar };

class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void SetEmulation(Emulation emulation);
  // Writes through std::cout, one write call.
  void Write(std::string_view text);
  // What the caller has received since the last call, with the output the
  // line gathered pushed first, as before the door waits.
  std::string Sent();
  // Row 1..25 of the local screen, trailing blanks removed.
  std::string Row(int row) const;
  std::uint8_t Char(int column, int row) const;
  std::uint8_t Attr(int column, int row) const;
  platform::CursorPosition Cursor() const;
  void Goto(int column, int row);

  int callerFd() const { return line_.callerFd; }
  int doorFd() const { return line_.doorFd; }

 private:
  SocketCallerLine line_;
};

}  // namespace portix::testing
