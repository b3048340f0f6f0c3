#include "door/kit/charset_detection.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "door/output/caller_charset.h"
#include "door/output/caller_line_testing.h"
#include "door/output/caller_port.h"
#include "door/session/door_session.h"
#include "door/session/session_testing.h"

namespace portix {
namespace {

using Position = std::pair<int, int>;

TEST(CursorReportReaderTest, ReportsAndTheKeysAroundThem) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Position> reports;
    std::string keys;
  } cases[] = {
      {"two reports", "\x1B[12;1R\x1B[12;2R", {{12, 1}, {12, 2}}, ""},
      {"keys before, between and after", "a\x1B[1;1Rb\x1B[B\x1B[1;3Rc", {{1, 1}, {1, 3}}, "a" "b\x1B[Bc"},
      {"a key sequence that looks like a start", "\x1B[1;5C\x1B[3;1R", {{3, 1}}, "\x1B[1;5C"},
      {"ESC alone, then a report", "\x1B\x1B[3;1R", {{3, 1}}, "\x1B"},
      {"no row or no column is no report", "\x1B[5R\x1B[;5R\x1B[5;R", {}, "\x1B[5R\x1B[;5R\x1B[5;R"},
      {"too long to be a report", "\x1B[0000000001;1R", {}, "\x1B[0000000001;1R"},
      {"a report cut short stays keys", "\x1B[4;", {}, "\x1B[4;"},
      {"a third report is read but not kept", "\x1B[1;1R\x1B[1;2R\x1B[1;3R", {{1, 1}, {1, 2}}, ""},
  };
  for (const Case& c : cases) {
    CursorReportReader reader;
    for (char byte : c.bytes) reader.Feed(static_cast<std::uint8_t>(byte));
    ASSERT_EQ(reader.Reports(), static_cast<int>(c.reports.size())) << c.what;
    for (std::size_t i = 0; i < c.reports.size(); ++i) EXPECT_EQ(reader.Report(static_cast<int>(i)), c.reports[i]) << c.what;
    EXPECT_EQ(reader.KeyBytes(), c.keys.size()) << c.what;
    EXPECT_EQ(reader.TakeKeys(), c.keys) << c.what;
    EXPECT_EQ(reader.KeyBytes(), 0u) << c.what;
  }
}

// The caller's terminal on the other end of a socket pair: it reads until
// the door's question has come, then sends its answer (maybe nothing).
class AnsweringCaller {
 public:
  AnsweringCaller(int fd, std::string answer) : thread_([this, fd, answer] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received_.find(kCharsetQuestion) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{fd, POLLIN, 0};
      if (poll(&readable, 1, 10) <= 0) continue;
      char buffer[256];
      const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) received_.append(buffer, static_cast<std::size_t>(n));
    }
    if (!answer.empty()) send(fd, answer.data(), answer.size(), 0);
  }) {}
  // What the door sent; waits for the answer to have gone.
  std::string Received() {
    thread_.join();
    return received_;
  }

 private:
  std::string received_;
  std::thread thread_;
};

class ChooseCallerCharsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSession();
    testing::ResetOutputPath();
    DoorSession& s = Session();
    s.started = true;
    s.localMode = false;
    s.ansi = true;
    s.exitInfo.SetText(exit_info::kUserName, 35, "Test Caller");
    s.raConfig.setLogFileName(bbs.dir() + "PORTIX.LOG");
    line = testing::OpenSocketCallerLine();
    ASSERT_GE(line.callerFd, 0);
  }
  void TearDown() override {
    testing::CloseSocketCallerLine(line);
    unsetenv("PORTIX_CHARSET");
    SetCallerCharset(CallerCharset::kCp437);
  }
  // Every byte the door reads from the line now.
  std::string BytesForTheDoor() {
    std::string bytes;
    while (CharReceived()) bytes += static_cast<char>(ReceiveChar());
    return bytes;
  }
  std::string Log() const { return bbs.Read("PORTIX.LOG"); }

  testing::TempBbsDir bbs;
  testing::SocketCallerLine line;
};

TEST_F(ChooseCallerCharsetTest, TheTerminalsAnswerChoosesAndTheKeysAroundItAreKept) {
  struct Case {
    const char* what;
    std::string answer;  // with keys the caller typed around it
    CallerCharset chosen;
    std::string logged;
    std::string keys;
  } cases[] = {
      {"a UTF-8 terminal", "\x1B[3;1R\x1B[3;2R", CallerCharset::kUtf8, "Caller's terminal: UTF-8.", ""},
      {"a code page 437 terminal", "\x1B[3;1R\x1B[3;3R", CallerCharset::kCp437, "Caller's terminal: code page 437.", ""},
      {"keys typed around the answer", "a\x1B[B\x1B[24;1Rb\x1B[24;2R\x1B[A", CallerCharset::kUtf8,
       "Caller's terminal: UTF-8.", "a\x1B[Bb\x1B[A"},
      {"a terminal that wrapped to the next row", "\x1B[3;80R\x1B[4;1R", CallerCharset::kCp437,
       "Caller's terminal: code page 437.", ""},
      {"one answer only", "\x1B[3;1Rx", CallerCharset::kCp437, "Caller's terminal: code page 437 (no answer).", "x"},
      {"no answer at all", "", CallerCharset::kCp437, "Caller's terminal: code page 437 (no answer).", ""},
  };
  setenv("PORTIX_CHARSET", "auto", 1);
  for (const Case& c : cases) {
    bbs.Write("PORTIX.LOG", "");
    AnsweringCaller caller(line.callerFd, c.answer);
    const auto start = std::chrono::steady_clock::now();
    ChooseCallerCharset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(caller.Received(), kCharsetQuestion) << c.what;
    EXPECT_EQ(CallerCharsetInUse(), c.chosen) << c.what;
    EXPECT_NE(Log().find(c.logged + "\r\n"), std::string::npos) << c.what << ": " << Log();
    // What the caller sent after the answer is in the line by now.
    EXPECT_EQ(BytesForTheDoor(), c.keys) << c.what;
    if (c.logged.find("no answer") != std::string::npos) {
      // The door counts its half second in whole milliseconds of the clock.
      EXPECT_GE(took, std::chrono::milliseconds(kCharsetAnswerMs - 2)) << c.what;
    }
  }
}

TEST_F(ChooseCallerCharsetTest, TheSettingAndTheCallersEmulation) {
  struct Case {
    const char* what;
    const char* setting;  // nullptr: unset
    bool ansi;
    bool avatar;
    CallerCharset chosen;
    std::string logged;  // "" when nothing is logged
  } cases[] = {
      {"unset", nullptr, true, false, CallerCharset::kCp437, ""},
      {"cp437", "cp437", true, false, CallerCharset::kCp437, ""},
      {"utf8 in any letter case", "UTF8", true, false, CallerCharset::kUtf8, ""},
      {"utf-8", "utf-8", false, false, CallerCharset::kUtf8, ""},
      {"utf8 for an AVATAR caller", "utf8", true, true, CallerCharset::kCp437, ""},
      {"auto for an AVATAR caller", "Auto", true, true, CallerCharset::kCp437, "Caller's terminal: code page 437 (AVATAR)."},
      {"auto for a plain caller", "auto", false, false, CallerCharset::kCp437,
       "Caller's terminal: code page 437 (no ANSI)."},
      {"an unknown value", "latin1", true, false, CallerCharset::kCp437,
       "PORTIX_CHARSET latin1: not cp437, utf8 or auto; not used."},
  };
  for (const Case& c : cases) {
    bbs.Write("PORTIX.LOG", "");
    if (c.setting == nullptr) {
      unsetenv("PORTIX_CHARSET");
    } else {
      setenv("PORTIX_CHARSET", c.setting, 1);
    }
    Session().ansi = c.ansi;
    Session().avatar = c.avatar;
    ChooseCallerCharset();
    EXPECT_EQ(CallerCharsetInUse(), c.chosen) << c.what;
    if (c.logged.empty()) {
      EXPECT_EQ(Log(), "") << c.what;
    } else {
      EXPECT_NE(Log().find(c.logged + "\r\n"), std::string::npos) << c.what << ": " << Log();
    }
    // Nothing was asked.
    char byte;
    EXPECT_EQ(recv(line.callerFd, &byte, 1, MSG_DONTWAIT), -1) << c.what;
  }
}

}  // namespace
}  // namespace portix
