#include "door/output/stop_keys.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <string>

#include "door/output/any_key.h"
#include "door/output/output_hooks.h"
#include "door/output/output_testing.h"
#include "door/session/door_session.h"

namespace portix {
namespace {

using testing::OutputTest;
using namespace std::string_literals;

class StopKeysTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    ResetAnyKey();
    ResetStopKeyStep();
  }
  void TearDown() override {
    FlushKeys();
    OutputTest::TearDown();
  }
  void CallerTypes(const std::string& keys) {
    ASSERT_EQ(send(callerFd(), keys.data(), keys.size(), 0), static_cast<ssize_t>(keys.size()));
  }
  // The keys waiting now, read one by one.
  std::string WaitingKeys() {
    std::string keys;
    while (Hooks().keyWaiting()) keys += static_cast<char>(Hooks().getKey());
    return keys;
  }
};

TEST_F(StopKeysTest, OutputStopsAfterTheCharacterAtWhichAStopKeyCame) {
  struct Case {
    const char* what;
    std::string stopKeys;
    std::string typed;
    std::string sent;     // of "abcdef"
    std::string waiting;  // keys left for the door
  } const cases[] = {
      {"no key typed", "sS", "", "abcdef", ""},
      {"a stop key", "sS", "s", "a", "s"},
      {"other keys are dropped on the way", "sS", "xyS", "abc", "S"},
      {"an extended key is dropped whole", "sS", "\0ss"s, "ab", "s"},
      {"only other keys", "sS", "xy", "abcdef", ""},
      {"no stop keys: keys are left alone", "", "s", "abcdef", "s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStopKeys(c.stopKeys);
    CallerTypes(c.typed);
    Write("abcdef");
    EXPECT_EQ(Sent(), c.sent);
    const bool stopped = c.sent.size() < 6;
    EXPECT_EQ(StopKeyPressed(), stopped || !c.waiting.empty());
    // Nothing more goes out until the stop keys are set again.
    Write("more");
    EXPECT_EQ(Sent(), stopped ? "" : "more");
    EXPECT_EQ(WaitingKeys(), c.waiting);
    SetStopKeys("");
    Write("again");
    EXPECT_EQ(Sent(), "again");
  }
}

// Keys a poll of the session took in, and the polls made.
std::string keysTakenIn;
int keyPolls = 0;

TEST_F(StopKeysTest, KeysTakenInAreJudgedOnePerCharacterWithoutAPoll) {
  const OutputHooks saved = Hooks();
  const auto take = [] {
    const auto key = static_cast<std::uint8_t>(keysTakenIn.front());
    keysTakenIn.erase(0, 1);
    return key;
  };
  Hooks().keyTakenIn = [] { return !keysTakenIn.empty(); };
  Hooks().takeKeyTakenIn = take;
  Hooks().getKey = take;
  Hooks().keyWaiting = [] {
    ++keyPolls;
    return !keysTakenIn.empty();
  };
  Hooks().putBackKey = [](std::uint8_t key) { keysTakenIn.insert(keysTakenIn.begin(), static_cast<char>(key)); };
  struct Case {
    const char* what;
    std::string takenIn;
    std::string sent;  // of "abcdef"
    std::string left;
  } const cases[] = {
      {"other keys, then a stop key", "xyS", "abc", "S"},
      {"an extended key is dropped whole", "\0sxs"s, "abc", "s"},
      {"only other keys", "xy", "abcdef", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStopKeys("sS");
    keysTakenIn = c.takenIn;
    keyPolls = 0;
    Write("abcdef");
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(keysTakenIn, c.left);
    // The look at the start of the piece, and one when the keys ran out.
    EXPECT_EQ(keyPolls, c.sent.size() == 6 ? 2 : 1);
  }
  SetStopKeys("");
  Hooks() = saved;
}

TEST_F(StopKeysTest, StopKeyPressedReadsOnlyWhatItMust) {
  struct Case {
    const char* what;
    std::string stopKeys;
    std::string typed;
    bool pressed;
    std::string waiting;
  } const cases[] = {
      {"no stop keys, no key", "", "", false, ""},
      {"no stop keys: any key, not read", "", "x", true, "x"},
      {"a stop asked for", "\0sS"s, "x", true, "x"},
      {"a stop key is put back", "sS", "S", true, "S"},
      {"another key is dropped", "sS", "xs", false, "s"},
      {"an extended key is dropped whole", "sS", "\0sx"s, false, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session().stopKeys = c.stopKeys;
    CallerTypes(c.typed);
    EXPECT_EQ(StopKeyPressed(), c.pressed);
    Session().stopKeys.clear();
    EXPECT_EQ(WaitingKeys(), c.waiting);
  }
}

TEST_F(StopKeysTest, WaitStopKeyThrowsAwayTheOutputNotYetSent) {
  // A line that holds little: most of what is written waits in the door.
  const int small = 1;
  ASSERT_EQ(setsockopt(doorFd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
  const std::string text(15000, '.');
  Write(text);
  Session().stopKeys = "sS";  // (SetStopKeys would wait for the output to drain)
  CallerTypes("xs");
  EXPECT_EQ(WaitStopKey(), 's');
  EXPECT_EQ(Session().stopKeys, "");
  // What the line held reaches the caller; the rest is gone.
  EXPECT_LT(Sent().size(), text.size());
  Write("after");
  EXPECT_EQ(Sent(), "after");
}

}  // namespace
}  // namespace portix
