#include "door/input/key_input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "door/input/input_testing.h"
#include "door/output/caller_charset.h"
#include "door/output/stop_keys.h"
#include "door/session/door_session.h"
#include "platform/halt.h"

namespace portix {
namespace {

using namespace std::string_literals;
using testing::InputTest;

std::string Ext(int scanCode) { return "\0"s + static_cast<char>(scanCode); }

class KeyInputTest : public InputTest {};

TEST_F(KeyInputTest, CallersKeysBecomePcKeys) {
  struct Case {
    const char* what;
    std::string sent;
    std::string keys;
  } cases[] = {
      {"plain characters", "aZ\r", "aZ\r"},
      {"ESC alone, after the short wait", "\x1B", "\x1B"},
      {"ESC and another character", "\x1Bx", "\x1Bx"},
      {"cursor keys", "\x1B[A\x1B[B\x1B[C\x1B[D", Ext(72) + Ext(80) + Ext(77) + Ext(75)},
      {"Home and End", "\x1B[H\x1B[K", Ext(71) + Ext(79)},
      {"ESC [ and an unknown final", "\x1B[Z", "\x1B[Z"},
      {"BBS terminals' keys", "\x1B[F\x1B[@\x1B[V\x1B[U", Ext(79) + Ext(82) + Ext(73) + Ext(81)},
      {"editing keys with parameters", "\x1B[1~\x1B[7~\x1B[2~\x1B[3~\x1B[4~\x1B[8~\x1B[5~\x1B[6~",
       Ext(71) + Ext(71) + Ext(82) + Ext(83) + Ext(79) + Ext(79) + Ext(73) + Ext(81)},
      {"function keys with parameters", "\x1B[11~\x1B[15~\x1B[17~\x1B[21~\x1B[5;2~",
       Ext(59) + Ext(63) + Ext(64) + Ext(68) + Ext(73)},
      {"cursor keys with a modifier", "\x1B[1;5C\x1B[1;2A\x1B[1;5H\x1B[1;3F", Ext(77) + Ext(72) + Ext(71) + Ext(79)},
      {"sequences that stand for no key are dropped whole", "\x1B[16~\x1B[12;40R\x1B[;5~\x1B[1;2Px", "x"},
      {"a byte that breaks a sequence is a key of its own", "\x1B[1\r\x1B[2\x1B[B", "\r" + Ext(80)},
      {"a long parameter", "\x1B[00000000000000000003~", Ext(83)},
      {"application mode", "\x1BOA\x1BOB\x1BOC\x1BOD\x1BOH\x1BOF",
       Ext(72) + Ext(80) + Ext(77) + Ext(75) + Ext(71) + Ext(79)},
      {"application mode function keys", "\x1BOP\x1BOQ\x1BOR\x1BOS", Ext(59) + Ext(60) + Ext(61) + Ext(62)},
      {"ESC O and another key", "\x1BOMx\x1BO\x1B[A", "\x1BOMx\x1BO" + Ext(72)},
      {"ESC O alone, after the short wait", "\x1BO", "\x1BO"},
      {"ESC [ and a byte below the finals", "\x1B[?", "\x1B[?"},
      {"WordStar keys", "\x01\x03\x06\x07\x12\x16", Ext(115) + Ext(81) + Ext(116) + Ext(83) + Ext(73) + Ext(82)},
      {"DEL is Del", "\x7F", Ext(83)},
      {"a PC terminal's scan code", "\0\x3B"s, Ext(59)},
      {"NUL with nothing after it is dropped", "\0"s, ""},
      {"a network client's bare CR", "\r\0\x1B[B\r\0a"s, "\r" + Ext(80) + "\ra"},
      {"a scan code after another character than CR", "a\0\x3B"s, "a" + Ext(59)},
      {"other control characters pass", "\x08\x09\x1A", "\x08\x09\x1A"},
      {"a BBS terminal's code page 437 characters", "\x82\xC4\xC3\xA9", "\x82\xC4\xC3\xA9"},
  };
  for (const Case& c : cases) {
    CallerSends(c.sent);
    EXPECT_EQ(WaitingKeys(), c.keys) << c.what;
  }
}

TEST_F(KeyInputTest, RestOfACursorSequenceIsAwaited) {
  struct Case {
    const char* first;
    const char* rest;
    int scanCode;
  } cases[] = {{"\x1B[", "A", 72}, {"\x1B[5", "~", 73}, {"\x1B[1;", "5C", 77}};
  for (const Case& c : cases) {
    CallerSends(c.first);
    std::thread caller([this, &c] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));  // longer than the ESC wait
      CallerSends(c.rest);
    });
    EXPECT_EQ(GetKey(), 0) << c.first << c.rest;
    EXPECT_EQ(GetKey(), c.scanCode) << c.first << c.rest;
    caller.join();
  }
}

TEST_F(KeyInputTest, AUtf8TerminalsCharactersBecomeCodePage437Keys) {
  SetCallerCharset(CallerCharset::kUtf8);
  struct Case {
    const char* what;
    std::string sent;
    std::string keys;
  } cases[] = {
      {"letters", "\xC3\xA9\xC3\x87", "\x82\x80"},
      {"box drawing and blocks", "\xE2\x94\x80\xE2\x96\x88", "\xC4\xDB"},
      {"the no-break space", "\xC2\xA0", "\xFF"},
      {"characters code page 437 lacks give no key", "\xE2\x82\xAC" "a\xF0\x9F\x98\x80" "b\xE2\x98\xBA" "c", "abc"},
      {"a continuation byte alone", "\x80\xBF" "a", "a"},
      {"bytes that lead no character", "\xC0\x80\xC1\xBF\xF5\x80\x80\x80\xFF" "a", "a"},
      {"a character cut short by ASCII", "\xC3" "a\xE2\x94" "b", "ab"},
      {"a character cut short by another", "\xE2\xC3\xA9", "\x82"},
      {"Alt with a character", "\x1B\xC3\xA9", "\x1B\x82"},
      {"a character after ESC [", "\x1B[\xC3\xA9", "\x1B[\x82"},
      {"a character cut short by NUL and a scan code", "\xC3\0\x3B\xA9"s, Ext(59)},
      {"ASCII keys and sequences as ever", "x\r\x1B[A\x7F", "x\r" + Ext(72) + Ext(83)},
  };
  for (const Case& c : cases) {
    CallerSends(c.sent);
    EXPECT_EQ(WaitingKeys(), c.keys) << c.what;
  }
  // An AVATAR terminal is a code page 437 terminal.
  Session().avatar = true;
  CallerSends("\xC3\xA9");
  EXPECT_EQ(WaitingKeys(), "\xC3\xA9");
}

TEST_F(KeyInputTest, TheRestOfAUtf8CharacterMayComeLater) {
  SetCallerCharset(CallerCharset::kUtf8);
  for (const std::string first : {"\xE2", "\xE2\x94"}) {
    CallerSends(first);
    EXPECT_FALSE(KeyWaiting());
    std::thread caller([this, &first] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      CallerSends(std::string("\xE2\x94\x80").substr(first.size()));
    });
    EXPECT_EQ(GetKey(), 0xC4) << first.size();
    caller.join();
  }
}

TEST_F(KeyInputTest, ScanCodeOfARemotePairComesBeforeALocalKey) {
  CallerSends("\x1B[B");
  EXPECT_EQ(GetKey(), 0);
  EXPECT_FALSE(Session().lastKeyLocal);
  SysopTypes("a");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 80);
  EXPECT_FALSE(Session().lastKeyLocal);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_TRUE(Session().lastKeyLocal);
}

TEST_F(KeyInputTest, LocalKeysGoFirst) {
  CallerSends("r");
  SysopTypes("l");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(WaitingKeys(), "lr");
}

// What reaches the door, and which status pages are asked for, when the sysop
// presses an extended key.
std::vector<int> statusRequests;
int handlerCalls = 0;
void RecordStatusRequest(int request) { statusRequests.push_back(request); }
void CountingHandler() { ++handlerCalls; }

TEST_F(KeyInputTest, SysopsExtendedKeys) {
  Hooks().showStatusPage = RecordStatusRequest;
  Session().hotKeyTable[67] = CountingHandler;  // F9
  Session().hotKeyTable[72] = CountingHandler;  // Up
  struct Case {
    const char* what;
    std::string typed;
    std::string keys;
    int handlerCalls;
    std::vector<int> statusRequests;
  } cases[] = {
      {"plain keys", "x\r", "x\r", 0, {}},
      {"F1 and F10 only switch pages", "\x1BOP\x1B[21~", "", 0, {11, 20}},
      {"F8 without a handler", "\x1B[19~", "", 0, {18}},
      {"F9 with a handler", "\x1B[20~", "", 1, {19}},
      {"Up with a handler", "\x1B[A", "", 1, {}},
      {"Down without one", "\x1B[B", Ext(80), 0, {}},
      {"Alt+C has no handler", "\x1B" "c", Ext(46), 0, {}},
      {"Alt+Up is past the table", "\x1B[1;3A", Ext(152), 0, {}},
  };
  for (const Case& c : cases) {
    statusRequests.clear();
    handlerCalls = 0;
    SysopTypes(c.typed);
    EXPECT_EQ(WaitingKeys(), c.keys) << c.what;
    EXPECT_EQ(handlerCalls, c.handlerCalls) << c.what;
    EXPECT_EQ(statusRequests, c.statusRequests) << c.what;
  }

  Session().statusKeysLocked = true;
  statusRequests.clear();
  SysopTypes("\x1BOQ");
  EXPECT_EQ(WaitingKeys(), "");
  EXPECT_TRUE(statusRequests.empty());
}

// A handler that writes output: the output polls the keys, and the sysop has
// already pressed the next hot key.
struct HandlerView {
  bool hotKeysEnabled = true;
  std::string stopKeys;
  int calls = 0;
} handlerView;

void WritingHandler() {
  ++handlerView.calls;
  handlerView.hotKeysEnabled = Session().hotKeysEnabled;
  handlerView.stopKeys = Session().stopKeys;
  std::cout << "handler output";
  std::cout.flush();
}

TEST_F(KeyInputTest, HotKeyDuringAHandlerIsAnOrdinaryKey) {
  handlerView = {};
  Session().hotKeyTable[16] = WritingHandler;  // Alt+Q
  Session().stopKeys = "sS";
  SysopTypes("\x1Bq\x1Bq");
  // The first Alt+Q runs the handler; its output polls the keyboard and finds
  // the second, which is stored for the door instead of being dispatched.
  EXPECT_EQ(WaitingKeys(), Ext(16));
  EXPECT_EQ(handlerView.calls, 1);
  EXPECT_FALSE(handlerView.hotKeysEnabled);
  EXPECT_EQ(handlerView.stopKeys, "");
  EXPECT_TRUE(Session().hotKeysEnabled);
  EXPECT_EQ(Session().stopKeys, "sS");
  EXPECT_NE(Received().find("handler output"), std::string::npos);
}

TEST_F(KeyInputTest, GetKeyFromSkipsOtherKeys) {
  CallerSends("y\x1B[AnN!");
  EXPECT_EQ(GetKeyFrom("YN"), 'N');
  EXPECT_EQ(WaitingKeys(), "!");

  CallerSends("a\x1B[Bb");
  EXPECT_EQ(GetKeyFrom("\0"s), 0);  // an extended key counts as NUL, read whole
  EXPECT_EQ(WaitingKeys(), "b");
}

TEST_F(KeyInputTest, FlushKeysEmptiesBothSides) {
  CallerSends("abc\x1B[A");
  SysopTypes("de");
  FlushKeys();
  EXPECT_TRUE(Session().localKeys.empty());
  EXPECT_TRUE(Session().remoteKeys.empty());
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyInputTest, AStopKeyGoesBackToTheSideItCameFrom) {
  Session().stopKeys = "sS";
  SysopTypes("S");
  EXPECT_TRUE(StopKeyPressed());
  EXPECT_EQ(Session().localKeys, "S");
  EXPECT_EQ(GetKey(), 'S');

  CallerSends("xs");
  EXPECT_FALSE(StopKeyPressed());  // the x
  EXPECT_TRUE(StopKeyPressed());
  EXPECT_EQ(Session().remoteKeys, "s");
  EXPECT_EQ(GetKey(), 's');
  EXPECT_FALSE(Session().lastKeyLocal);
}

TEST_F(KeyInputTest, UnwatchedSessionHasOnlyTheLocalKeyboard) {
  struct Case {
    const char* what;
    bool started;
    bool watched;
  } cases[] = {
      {"before start-up", false, false},
      {"during start-up, before the caller's line is open", true, false},
  };
  Session().hotKeyTable[72] = CountingHandler;
  for (const Case& c : cases) {
    Session().started = c.started;
    Session().sessionWatched = c.watched;
    handlerCalls = 0;
    CallerSends("r");
    SysopTypes("l\x1B[A");
    EXPECT_TRUE(KeyWaiting()) << c.what;
    EXPECT_EQ(GetKey(), 'l') << c.what;
    EXPECT_EQ(GetKey(), 0) << c.what;
    EXPECT_EQ(GetKey(), 72) << c.what;
    EXPECT_FALSE(KeyWaiting()) << c.what;
    EXPECT_EQ(handlerCalls, 0) << c.what;
    EXPECT_TRUE(Session().remoteKeys.empty()) << c.what;
  }
  CallerHangsUp();  // and no carrier watch
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(Log(), "");
}

TEST_F(KeyInputTest, KeysWakeAWaitingGetKey) {
  std::thread caller([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    CallerSends("c");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SysopTypes("s");
  });
  EXPECT_EQ(GetKey(), 'c');
  EXPECT_EQ(GetKey(), 's');
  caller.join();
}

TEST_F(KeyInputTest, HangUpWhileWaitingEndsTheDoor) {
  CallerHangsUp();
  EXPECT_EXIT(
      {
        platform::InstallExitProcedure(testing::ReportSessionAtExit);
        GetKey();
      },
      ::testing::ExitedWithCode(0), "end timeLimit=60 elapsed=0 carrier=0");
  EXPECT_NE(Log().find("Carrier lost.\r\n"), std::string::npos) << Log();
}

TEST_F(KeyInputTest, HangUpInsideACursorSequenceEndsTheDoor) {
  CallerSends("\x1B[");
  CallerHangsUp();
  EXPECT_EXIT(KeyWaiting(), ::testing::ExitedWithCode(0), "");
  EXPECT_NE(Log().find("Carrier lost."), std::string::npos) << Log();
}

}  // namespace
}  // namespace portix
