#include "door/output/output_looks.h"

#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "door/output/caller_port.h"
#include "door/output/display_testing.h"
#include "door/output/output_channel.h"
#include "door/output/output_hooks.h"
#include "door/output/output_testing.h"
#include "door/session/door_session.h"
#include "platform/local_terminal.h"
#include "platform/port.h"
#include "platform/wait.h"

namespace portix {
namespace {

int polls = 0;
void CountPoll() { ++polls; }

// Screen text without codes: what reaches the caller unchanged.
std::string PlainText(std::size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; ++line) text += "Line " + std::to_string(line) + " of the bulletin\r\n";
  text.resize(size);
  return text;
}

// As a display writes a file: pieces of 128 bytes.
void WriteInPieces(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); at += 128) WriteOutput(std::string_view(text).substr(at, 128));
}

class OutputLooksTest : public testing::OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    savedHooks_ = Hooks();
    Hooks().pollKeys = CountPoll;
    polls = 0;
  }
  void TearDown() override {
    Hooks() = savedHooks_;
    OutputTest::TearDown();
  }

 private:
  OutputHooks savedHooks_;
};

TEST_F(OutputLooksTest, ALongOutputLeavesInLargeWritesAndLooksUpAtEachOfThem) {
  const std::string text = PlainText(1 << 20);
  testing::AnsweringCaller caller(callerFd(), "", {});  // reads as fast as he can
  const std::uint64_t writesBefore = LineWrites();
  const std::uint64_t activityBefore = LineActivity();
  WriteInPieces(text);
  const std::uint64_t writes = LineWrites() - writesBefore;
  const std::uint64_t activity = LineActivity() - activityBefore;
  const std::string received = caller.Stop();
  EXPECT_EQ(received.size(), text.size());
  EXPECT_TRUE(received == text) << "the caller got other bytes";

  // About one write per gathered block, not one per piece; a caller who
  // falls behind now and then (a busy machine) costs a write that the line
  // takes only in part, or a wait.
  const std::uint64_t pieces = text.size() / 128;
  const std::uint64_t blocks = text.size() / platform::kSendGatherSize;
  EXPECT_LE(writes, blocks * 3 / 2) << "writes for " << pieces << " pieces";
  EXPECT_GE(writes, blocks / 4);
  // The keys (and with them the carrier and the clock) are still looked at
  // while the output flows: after the line had something to do, not at every
  // piece.
  EXPECT_LE(static_cast<std::uint64_t>(polls), activity + text.size() / kOutputLookBytes + 2);
  EXPECT_GE(static_cast<std::uint64_t>(polls), text.size() / kOutputLookBytes);
}

TEST_F(OutputLooksTest, ALocalSessionLooksUpAfterEachStretchOfOutput) {
  Session().localMode = true;
  WriteInPieces(PlainText(1 << 20));
  EXPECT_EQ(Sent(), "");
  const int expected = (1 << 20) / static_cast<int>(kOutputLookBytes);
  EXPECT_GE(polls, expected);
  EXPECT_LE(polls, expected + 1);
}

TEST_F(OutputLooksTest, NewStopKeysAndAnyLineActivityCallForALook) {
  WriteOutput("first piece looks");
  EXPECT_EQ(polls, 1);
  WriteOutput("then not");
  EXPECT_EQ(polls, 1);
  CallForOutputLook();
  WriteOutput("called for");
  EXPECT_EQ(polls, 2);
  WriteOutput(std::string(platform::kSendGatherSize, '-'));  // written to the line
  WriteOutput("after a write");
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(Sent().size(), 17 + 8 + 10 + platform::kSendGatherSize + 13);
}

TEST_F(OutputLooksTest, TheSysopsScreenLeftBehindIsDrawnBeforeTheDoorWaits) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  platform::CloseLocalTerminal();
  setenv("PORTIX_LOCAL", ttyname(slave), 1);
  platform::OpenLocalTerminal();
  // Everything the sysop's terminal was sent within ms.
  const auto drawn = [master](int ms) {
    std::string got;
    pollfd readable{master, POLLIN, 0};
    while (poll(&readable, 1, ms) > 0) {
      char buffer[8192];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
      ms = 50;
    }
    return got;
  };
  drawn(200);  // the terminal's set-up

  WriteOutput("Looked");
  EXPECT_NE(drawn(2000).find("Looked"), std::string::npos);
  WriteOutput(" behind");
  EXPECT_EQ(drawn(50), "");
  platform::DelayMs(1);
  EXPECT_NE(drawn(2000).find("behind"), std::string::npos);

  platform::CloseLocalTerminal();
  unsetenv("PORTIX_LOCAL");
  close(master);
  close(slave);
}

}  // namespace
}  // namespace portix
