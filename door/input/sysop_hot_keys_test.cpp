// The sysop's hot keys as the sysop presses them: bytes of his terminal in
// the keys FIFO, decoded and dispatched by key input, with a remote caller on
// a socket and the fake clock.

#include "door/input/sysop_hot_keys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <iterator>
#include <string>

#include "door/input/input_testing.h"
#include "door/input/key_input.h"
#include "door/input/session_clock.h"
#include "door/input/status_line.h"
#include "door/input/sysop_dialogs.h"
#include "door/input/sysop_programs.h"
#include "door/output/caller_port.h"
#include "door/session/door_session.h"
#include "platform/halt.h"
#include "platform/local_key_decoder.h"

namespace portix {
namespace {

namespace scan = platform::scan;

// Terminal bytes of the sysop's keys.
const std::string kAltS = "\x1bs";
const std::string kAltO = "\x1bo";
const std::string kAltH = "\x1bh";
const std::string kAltL = "\x1bl";
const std::string kAltN = "\x1bn";
const std::string kAltG = "\x1bg";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kAltF3 = "\x1b[13;3~";

void ReportRecordAtExit() {
  const DoorSession& s = Session();
  std::fprintf(stderr, "end security=%u timeLimit=%u elapsed=%d\n", s.exitInfo.security(), s.exitInfo.timeLimit(),
               s.exitInfo.elapsed());
}

class SysopHotKeysTest : public testing::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    DoorSession& s = Session();
    s.onInactivity = nullptr;
    s.homeDir = Path("");
    s.startDir = Path("");
    s.systemDir = Path("");
    s.exitInfo.setSecurity(50);
    s.hotKeyTable[31] = ChangeSecurity;
    s.hotKeyTable[24] = PagingOptions;
    s.hotKeyTable[34] = LineNoise;
    s.hotKeyTable[35] = HangUp;
    s.hotKeyTable[38] = LockOutCaller;
    s.hotKeyTable[49] = ToggleSysopNext;
    s.hotKeyTable[scan::kUp] = AddMinute;
    s.hotKeyTable[scan::kDown] = RemoveMinute;
    s.hotKeyTable[scan::kAltF1 + 2] = FunctionKeyHandler(3);
  }
  // The sysop presses the keys; the door polls until they are taken.
  void Press(const std::string& keys) {
    SysopTypes(keys);
    door_keys += WaitingKeys();
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  // Row 1..25 of the local screen, trailing blanks removed.
  std::string Row(int row) const {
    std::string text = ScreenText(1, row, 80);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  std::string door_keys;  // what reached the door
};

TEST_F(SysopHotKeysTest, ChangeSecurityWithDigitsBackspaceEnterAndEsc) {
  // LIMITS.RA: level 10 has 90 minutes a day, level 100 has 120.
  std::string limits(160, '\0');
  limits[0] = 10;
  limits[2] = 90;
  limits[80] = 100;
  limits[82] = 120;
  WriteFile("LIMITS.RA", limits);
  const struct {
    std::string typed;
    std::uint16_t security;
    std::uint16_t timeLimit;
    std::string shownLast;  // the dialogue's row as it was left (the bar is off)
  } cases[] = {
      {"12\r", 12, 90, "Enter new security: 12_"},
      {"\b\r", 5, 1, "Enter new security: 5_"},  // no entry up to level 5: 1 minute
      {"\x1b", 50, 60, "Enter new security: 50_"},
      {"65536\x1b", 50, 60, "Enter new security: 6553_"},  // 65536 is above 65535
      {"65535\r", 65535, 120, "Enter new security: 65535_"},
      {"x9\r", 9, 1, "Enter new security: 9_"},  // other keys are passed over
      {"\r", 50, 90, "Enter new security: 50_"},
      {"7\b\b3\r", 3, 1, "Enter new security: 3_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Session().exitInfo.setSecurity(50);
    Session().exitInfo.setTimeLimit(60);
    Press(kAltS + c.typed);
    EXPECT_EQ(Session().exitInfo.security(), c.security);
    EXPECT_EQ(Session().exitInfo.timeLimit(), c.timeLimit);
    EXPECT_EQ(Row(24), c.shownLast);
    EXPECT_EQ(ScreenAttr(1, 24), 0x70);  // the status colours: black on grey
  }
  EXPECT_EQ(door_keys, "");
  EXPECT_EQ(Received(), "");  // the caller sees nothing of it
}

TEST_F(SysopHotKeysTest, PagingOptionsStoreThePagingState) {
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"n", "3\r\n"},
      {"xO", "2\r\n"},  // x is passed over
      {"h", "1\r\n"},
      {"\x1b", "1\r\n"},  // Esc leaves it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Press(kAltO + c.typed);
    EXPECT_EQ(ReadFile("PageStat.RA"), c.stored);
    EXPECT_EQ(Row(24), "Paging options: Paging Hours/Off/oN. (H/O/N)");
  }
  EXPECT_EQ(door_keys, "");
}

TEST_F(SysopHotKeysTest, DialoguesDoNothingWhileTheStatusKeysAreLocked) {
  Session().statusKeysLocked = true;
  Press(kAltO + "n" + kAltS + "1\r");
  EXPECT_FALSE(std::ifstream(Path("PageStat.RA")).good());
  EXPECT_EQ(Session().exitInfo.security(), 50);
  EXPECT_EQ(door_keys, "n1\r");  // the answers reach the door as keys
}

TEST_F(SysopHotKeysTest, UpAddsAMinuteAndDownTakesOne) {
  DoorSession& s = Session();
  s.exitInfo.setTimeLimit(10);
  s.exitInfo.setElapsed(5);
  Press(kUp);
  EXPECT_EQ(s.exitInfo.timeLimit(), 11);
  EXPECT_EQ(s.exitInfo.elapsed(), 4);
  EXPECT_EQ(s.exitInfo.statusPage(), 1);  // page 1 shows the minutes
  clock.AdvanceTicks(500);
  KeyWaiting();
  Press(kDown);  // the minute ends now; the ticks toward it are dropped
  EXPECT_EQ(s.exitInfo.timeLimit(), 10);
  EXPECT_EQ(s.exitInfo.elapsed(), 5);
  EXPECT_EQ(s.minuteTicks, 0);
  EXPECT_EQ(door_keys, "");
}

TEST_F(SysopHotKeysTest, DownWithOneMinuteLeftEndsTheDoor) {
  Session().exitInfo.setTimeLimit(1);
  KeepReading();
  SysopTypes(kDown);
  EXPECT_EXIT(
      {
        platform::InstallExitProcedure(testing::ReportSessionAtExit);
        WaitingKeys();
      },
      ::testing::ExitedWithCode(0), "end timeLimit=0 elapsed=1 carrier=1");
  EXPECT_EQ(Received(), "Sorry, daily time limit exceeded -- call back tomorrow.\r\n");
}

TEST_F(SysopHotKeysTest, HangUpRemoteEndsAtTheNextPollAndLocalAtOnce) {
  SysopTypes(kAltH);
  EXPECT_EXIT(
      {
        platform::InstallExitProcedure(testing::ReportSessionAtExit);
        WaitingKeys();
        KeyWaiting();
      },
      ::testing::ExitedWithCode(0), "end timeLimit=60 elapsed=0 carrier=0");
  EXPECT_NE(Log().find("Carrier lost.\r\n"), std::string::npos);
  EXPECT_EQ(Received(), "");  // the line went down: nothing but the end

  WriteFile("PORTIX.LOG", "");
  Session().localMode = true;
  SysopTypes(kAltH);
  EXPECT_EXIT(
      {
        platform::InstallExitProcedure(testing::ReportSessionAtExit);
        WaitingKeys();
        std::fprintf(stderr, "still running\n");
      },
      ::testing::ExitedWithCode(0), "end timeLimit=60 elapsed=0");
  EXPECT_EQ(Log(), "");
}

TEST_F(SysopHotKeysTest, LockOutWithoutALockOutFile) {
  Session().exitInfo.setTimeLimit(25);
  KeepReading();
  SysopTypes(kAltL);
  EXPECT_EXIT(
      {
        platform::InstallExitProcedure(ReportRecordAtExit);
        WaitingKeys();
      },
      ::testing::ExitedWithCode(0), "end security=0 timeLimit=0 elapsed=25");
  const std::string received = Received();
  EXPECT_NE(received.find("Sorry, but your access to this system has been suspended by the sysop.\r\n"),
            std::string::npos)
      << received;
  EXPECT_NE(received.find("\x1b[2J"), std::string::npos);  // on a cleared screen
  EXPECT_NE(Log().find("User disconnected after lockout message.\r\n"), std::string::npos);
}

TEST_F(SysopHotKeysTest, SysopNextShowsOnPageOne) {
  Press(kAltN);
  EXPECT_EQ(Session().exitInfo.U8(exit_info::kSysopNext), 1);
  EXPECT_EQ(ScreenText(39, 25, 4), "[SN]");
  Press(kAltN);
  EXPECT_EQ(Session().exitInfo.U8(exit_info::kSysopNext), 0);
  EXPECT_EQ(ScreenText(39, 25, 4), "    ");
}

TEST_F(SysopHotKeysTest, LineNoiseSendsFiftyOneCharactersButNoCodes) {
  // Text commands allowed: a Ctrl+X in the noise would start collecting a
  // command from the noise that follows it.
  Session().raConfig.SetU8(ra_config::kTextCommandsAllowed, 1);
  Session().ansi = false;  // a plain-text caller: no cursor codes of the door's own
  for (int burst = 0; burst < 20; ++burst) {
    KeepReading();
    Press(kAltG);
    const std::string noise = Received();
    EXPECT_EQ(noise.size(), 51u);
    EXPECT_EQ(noise.find_first_of(std::string("\x01\x06\x0B\x0C\x11\x13\x16\x17\x18\x19\x1A`")),
              std::string::npos);
  }
}

TEST_F(SysopHotKeysTest, FunctionKeyCommandsShowFilesOrNothing) {
  WriteFile("NEWS.ANS", "Harbour news");
  const struct {
    std::string command;
    std::string received;
  } cases[] = {
      {"#NEWS", "Harbour news"},
      {"  #NEWS  ", "Harbour news"},
      {"?HELP", ""},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Session().raConfig.SetText(ra_config::kFunctionKeyCommands + 2 * 61, 60, c.command);
    KeepReading();
    Press(kAltF3);
    EXPECT_EQ(Received(), c.received);
  }
  EXPECT_EQ(door_keys, "");
}

TEST_F(SysopHotKeysTest, AHotKeyThatDrawsOnTheScreensLeavesThemDrawnOver) {
  WriteFile("NEWS.ANS", "Harbour news");
  Session().exitInfo.setTimeLimit(3);  // Up gives 4, Down takes it back: "3 minutes" left
  const struct {
    const char* what;
    std::string command;  // Alt+F3's
    std::string keys;
    bool drawnOver;
  } cases[] = {
      {"line noise", "", kAltG, true},
      {"a file display", "#NEWS", kAltF3, true},
      {"a function key that does nothing", "?HELP", kAltF3, false},
      {"the sysop-next flag on the status line", "", kAltN, false},
      {"a minute more on the status line", "", kUp, false},
      {"another status page", "", "OQ", false},
      {"the minute taken, with its warning", "", kDown, true},
      {"a caller's key", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session().raConfig.SetText(ra_config::kFunctionKeyCommands + 2 * 61, 60, c.command);
    KeepReading();
    TakeScreenDrawnOver();
    if (c.keys.empty()) {
      CallerSends("x");
      door_keys += WaitingKeys();
    } else {
      Press(c.keys);
    }
    Received();
    EXPECT_EQ(TakeScreenDrawnOver(), c.drawnOver);
    EXPECT_FALSE(TakeScreenDrawnOver()) << "taken once";
  }
  EXPECT_EQ(door_keys, "x");
}

TEST_F(SysopHotKeysTest, TheShellRunsOnTheSysopsTerminalAndTheScreenComesBack) {
  // The shell notes what it was given as standard input: this node has no
  // sysop's terminal, so nothing (it must never be the caller's line).
  WriteFile("shell.sh", "#!/bin/sh\nreadlink /proc/self/fd/0 > " + Path("shell-stdin") + "\n");
  chmod(Path("shell.sh").c_str(), 0755);
  setenv("COMSPEC", Path("shell.sh").c_str(), 1);
  DoorSession& s = Session();
  s.hotKeyTable[36] = DosShell;
  s.shellOutNotice = "\r\nto the shell\r\n";
  s.shellBackNotice = "\r\nback again\r\n";
  s.entryDir = Path("");
  s.exitInfoPath = Path("EXITINFO.BBS");
  s.exitInfoLoaded = true;
  ShowStatusPage(1);
  WriteFile("EXITINFO.BBS", std::string(reinterpret_cast<const char*>(s.exitInfo.Bytes().data()), ExitInfo::kSize));
  std::cout << "door text" << std::flush;

  KeepReading();
  TakeScreenDrawnOver();
  Press("\x1bj");
  EXPECT_EQ(Received(), "door text\r\nto the shell\r\n\r\nback again\r\n");
  EXPECT_TRUE(TakeScreenDrawnOver()) << "the caller's screen has the notices";
  EXPECT_EQ(ReadFile("shell-stdin"), "/dev/null\n");
  EXPECT_EQ(Row(1), "door text");
  EXPECT_EQ(Row(4), "back again");
  EXPECT_EQ(Row(24).rfind("Test Caller of", 0), 0u) << Row(24);  // the bar is back
  unsetenv("COMSPEC");
}

}  // namespace
}  // namespace portix
