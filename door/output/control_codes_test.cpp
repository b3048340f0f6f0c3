#include "door/output/control_codes.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "door/language/language_file.h"
#include "door/language/language_state.h"
#include "door/output/caller_port.h"
#include "door/output/display_testing.h"
#include "door/output/output_hooks.h"
#include "door/output/output_testing.h"
#include "door/output/terminal_state.h"
#include "door/session/door_session.h"
#include "door/text/date_time.h"
#include "platform/clock.h"
#include "platform/local_console.h"
#include "tools/sample_bbs/caller_record.h"
#include "tools/sample_bbs/group_file.h"
#include "tools/sample_bbs/language_table.h"
#include "tools/sample_bbs/message_base_files.h"
#include "tools/sample_bbs/ral_file.h"
#include "tools/sample_bbs/sample_content.h"
#include "tools/sample_bbs/scratch_directory.h"

namespace portix {
namespace {

namespace fs = std::filesystem;
namespace e = exit_info;
using namespace std::string_literals;
using testing::Emulation;

// The sample caller, on node 3, on Tuesday 22 December 2026 at 14:05, with a
// message base of 5 users and messages 1..1208 (1164 of them), the sample
// groups in the system directory and other message groups in the start
// directory.
class ControlCodesTest : public testing::OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    ResetControlCodes();
    fs::create_directories(scratch.path() / "node");
    fs::create_directories(scratch.path() / "ra/msgbase");
    DoorSession& s = Session();
    s.startDir = (scratch.path() / "node").string() + "/";
    s.systemDir = (scratch.path() / "ra").string() + "/";
    s.raConfig.SetText(ra_config::kMsgBasePath, 60, (scratch.path() / "ra/msgbase").string());
    s.nodeNumber = 3;

    sample_bbs::CallerSpec caller;
    caller.baudRate = 2400;
    caller.fileGroup = 2;
    caller.msgGroup = 1;
    caller.fileArea = 12;
    caller.msgArea = 7;
    s.exitInfo = sample_bbs::BuildExitInfo(caller);
    s.exitInfo.setStatusPage(10);
    s.exitInfo.SetU16(e::kNumberPages, 3);
    s.exitInfo.SetI32(e::kCredit, 250);
    s.exitInfo.SetU8(e::kAttribute, 0x08 | 0x40);   // ANSI, bit 6
    s.exitInfo.SetU8(e::kAttribute2, 0x02 | 0x80);  // AVATAR, bit 7
    s.exitInfo.SetU8(e::kFlags + 1, 0x80);
    s.exitInfo.SetU8(e::kFlags + 2, 0xFF);

    ASSERT_TRUE(sample_bbs::WriteMsgInfo(MsgBase("MSGINFO.BBS"), {1, 1208, 1164}).ok());
    ASSERT_TRUE(sample_bbs::WriteUsers(MsgBase("USERS.BBS"), sample_bbs::SampleUserNames()).ok());
    ASSERT_TRUE(sample_bbs::WriteGroups(scratch.path() / "ra/FGROUPS.RA", sample_bbs::SampleFileGroups()).ok());
    ASSERT_TRUE(sample_bbs::WriteGroups(scratch.path() / "ra/MGROUPS.RA", sample_bbs::SampleMessageGroups()).ok());
    const std::vector<sample_bbs::GroupSpec> nodeGroups = {{"Local Chatter", 0}};
    ASSERT_TRUE(sample_bbs::WriteGroups(scratch.path() / "node/MGROUPS.RA", nodeGroups).ok());

    Language().languageRecord.setName("English");
    clock.Set(platform::DosDateTime{2026, 12, 22, 2, 14, 5, 0, 0});
    platform::SetCurrentClock(&clock);
    SetCallerDateFormatSource([] { return Session().exitInfo.dateFormat(); });
    saved_ = Hooks();
  }
  void TearDown() override {
    Hooks() = saved_;
    CloseLanguage();
    ResetLanguage();
    SetMonthNameSource(nullptr);
    SetCallerDateFormatSource(nullptr);
    platform::SetCurrentClock(nullptr);
    ResetControlCodes();
    OutputTest::TearDown();
  }

  fs::path MsgBase(const std::string& name) const { return scratch.path() / "ra/msgbase" / name; }

  // What the text shows, on the caller's screen and on row 1 locally. With
  // callerReads, the caller takes what arrives while the text is written (a
  // display waits for that).
  std::string Shown(const std::string& text, bool callerReads = false) {
    Goto(1, 1);
    Write("\x1B[K");
    Sent();
    std::string sent;
    if (callerReads) {
      testing::AnsweringCaller reader(callerFd(), "", {});
      Write(text);
      sent = reader.Stop();
    } else {
      Write(text);
      sent = Sent();
    }
    std::string local;
    for (char ch : sent) {
      if (ch != '\a') local += ch;  // the bell rings for the caller only
    }
    EXPECT_EQ(Row(1), local.substr(0, local.find_last_not_of(' ') + 1)) << "the local screen differs";
    return sent;
  }

  struct PairCase {
    char code;
    std::string yields;
  };
  void ExpectPairs(char kind, const std::vector<PairCase>& cases) {
    for (const PairCase& c : cases) {
      SCOPED_TRACE(std::string(kind == kCtrlF ? "Ctrl+F " : "Ctrl+K ") + c.code);
      EXPECT_EQ(Shown("<"s + kind + c.code + ">"), "<" + c.yields + ">");
      EXPECT_EQ(ControlPairText(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(c.code)), c.yields);
    }
  }

  sample_bbs::ScratchDirectory scratch;
  platform::FakeClock clock;

 private:
  OutputHooks saved_{};
};

TEST_F(ControlCodesTest, CtrlKCodesYieldTheSystemsFacts) {
  ExpectPairs(kCtrlK, {
                          {'1', "7"},
                          {'2', "12"},
                          {'A', "18342"},
                          {'B', "Peter Marsh"},
                          {'C', "1164"},
                          {'D', "1"},
                          {'E', "1208"},
                          {'F', "3"},
                          {'G', "Tuesday"},
                          {'H', "5"},
                          {'I', "14:05"},
                          {'J', "22-12-26 "},  // the caller's date format 1
                          {'M', "4"},
                          {'N', "00"},
                          {'O', "60"},
                          {'P', "00"},
                          {'R', "2400"},
                          {'S', "Tue"},
                          {'V', "04:00"},
                          {'W', "03"},
                          {'b', "Peter Marsh"},  // either case
                          {'s', "Tue"},
                          {'Q', ""},  // no such code: both characters dropped
                          {'Z', ""},
                          {'7', ""},
                      });
}

TEST_F(ControlCodesTest, CtrlFCodesYieldTheCallersRecord) {
  ExpectPairs(kCtrlF, {
                          {'A', "Ann Fletcher"},
                          {'B', "Portsmouth, England"},
                          {'C', "Unknown"},
                          {'D', "023-9282-1166"},
                          {'E', "023-9282-1140"},
                          {'F', "14-05-96 "},
                          {'G', "21:17"},
                          {'H', "X-X-----"},
                          {'I', "-------X"},
                          {'J', "XXXXXXXX"},
                          {'K', "--------"},
                          {'L', "250"},
                          {'M', "212"},
                          {'N', "5031"},
                          {'O', "50"},
                          {'P', "87"},
                          {'Q', "14"},
                          {'R', "2210"},
                          {'S', "63"},
                          {'T', "9874"},
                          {'U', "4"},
                          {'V', "24"},
                          {'W', "Ann"},
                          {'X', "ON "},
                          {'Y', "OFF"},
                          {'Z', "OFF"},
                          {'0', "ON "},
                          {'1', "OFF"},
                          {'2', "OFF"},
                          {'8', "ON "},
                          {';', "OFF"},
                          {'(', "ON "},
                          {'3', "Annie"},
                          {'4', "02-09-94 "},
                          {'5', "22-07-68 "},
                          {'6', "02-09-97 "},
                          {'<', "DD-MM-YY"},
                          {'=', "OFF"},
                          {'>', "Nobody"},
                          {'?', "4"},  // 63 div 15
                          {'@', "4"},  // 9874 div 2211
                          {'[', "2000"},
                          {'\\', "English"},
                          {']', "Regular caller, helps in the Pascal echo"},
                          {'$', "14 Quay Lane"},
                          {'%', "Old Portsmouth"},
                          {'&', "PO1 2JX"},
                          {'\'', "Female"},
                          {'!', "Z"},
                          {'#', "Programming"},
                          {')', "Local Chatter"},  // MGROUPS.RA of the start directory
                          {'*', "2"},
                          {'+', "1"},
                          {'a', "Ann Fletcher"},
                          {'w', "Ann"},
                          {'7', ""},  // no such code
                          {'9', ""},
                      });
}

TEST_F(ControlCodesTest, CodesFollowTheRecordsEdges) {
  const struct {
    const char* name;
    void (*change)(ExitInfo&);
    std::string text;
    std::string yields;
  } cases[] = {
      {"forwarded", [](ExitInfo& r) { r.SetText(e::kForwardTo, 35, "Tom Harrow"); }, "\x06=\x06>", "ON Tom Harrow"},
      {"no uploads at all", [](ExitInfo& r) { r.SetI32(e::kUploads, -1); }, "\x06?", "0"},
      {"most negative by -1", [](ExitInfo& r) {
         r.SetI32(e::kDownloads, INT32_MIN);
         r.SetI32(e::kUploads, -2);
       }, "\x06?", "0"},
      {"negative counter", [](ExitInfo& r) { r.SetI32(e::kTotalCalls, -5); }, "\x0b" "A", "0"},
      {"one-word name", [](ExitInfo& r) { r.SetText(e::kUserName, 35, "Sysop"); }, "\x06W", "Sysop"},
      {"date format 3", [](ExitInfo& r) { r.SetU8(e::kDateFormat, 3); }, "\x06" "F\x06<", "96-05-14 YY-MM-DD"},
      {"no date format", [](ExitInfo& r) { r.SetU8(e::kDateFormat, 0); }, "\x06" "5", "22-Jul-68"},
      {"impossible date", [](ExitInfo& r) { r.SetText(e::kLastDate, 8, "13-01-96"); }, "\x06" "F", "Invalid  "},
      {"group 0", [](ExitInfo& r) { r.setFileGroup(0); }, "[\x06#]", "[]"},
      {"group past the file", [](ExitInfo& r) { r.setFileGroup(99); }, "[\x06#]", "[]"},
      {"sex unknown", [](ExitInfo& r) { r.SetU8(e::kSex, 0); }, "\x06'", "Unknown"},
  };
  const ExitInfo original = Session().exitInfo;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session().exitInfo = original;
    c.change(Session().exitInfo);
    EXPECT_EQ(Shown(c.text), c.yields);
  }
}

TEST_F(ControlCodesTest, MessageBaseAndGroupFilesMayBeMissing) {
  fs::remove(MsgBase("MSGINFO.BBS"));
  fs::remove(MsgBase("USERS.BBS"));
  EXPECT_EQ(Shown("\x0b" "C/\x0b" "D/\x0b" "E/\x0bH"), "0/0/0/0");
  fs::remove(scratch.path() / "node/MGROUPS.RA");  // the system directory's is used then
  EXPECT_EQ(Shown("\x06)"), "Local Areas");
  fs::remove(scratch.path() / "ra/MGROUPS.RA");
  fs::remove(scratch.path() / "ra/FGROUPS.RA");
  EXPECT_EQ(Shown("[\x06)\x06#]"), "[]");
}

// The caller's group is a group's own number where the group file's records
// carry numbers, and its position where they all hold 0.
TEST_F(ControlCodesTest, GroupNamesGoByTheGroupsOwnNumbers) {
  const std::vector<sample_bbs::GroupSpec> numbered = {
      {.name = "Radio", .number = 7}, {.name = "Unused", .number = 0}, {.name = "General", .number = 1}};
  ASSERT_TRUE(sample_bbs::WriteGroups(scratch.path() / "node/FGROUPS.RA", numbered).ok());
  const std::vector<sample_bbs::GroupSpec> unnumbered = {{"Radio"}, {"Unused"}, {"General"}};
  ASSERT_TRUE(
      sample_bbs::WriteGroups(scratch.path() / "node/MGROUPS.RA", unnumbered, sample_bbs::Numbering::None).ok());
  const struct {
    std::uint16_t group;
    const char* fileGroup;  // numbered
    const char* msgGroup;   // by position
  } cases[] = {
      {1, "General", "Radio"}, {2, "", "Unused"}, {3, "", "General"}, {7, "Radio", ""}, {0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    Session().exitInfo.setFileGroup(c.group);
    Session().exitInfo.setMsgGroup(c.group);
    EXPECT_EQ(Shown("[\x06#|\x06)]"), std::string("[") + c.fileGroup + "|" + c.msgGroup + "]");
  }
}

// MSGINFO.BBS of older versions holds the three counters only; newer ones
// add the count of every board after them.
TEST_F(ControlCodesTest, MsgInfoCountersComeFromShortAndLongFiles) {
  ASSERT_TRUE(sample_bbs::WriteMsgInfo(MsgBase("MSGINFO.BBS"), {3, 950, 812}).ok());
  std::ifstream in(MsgBase("MSGINFO.BBS"), std::ios::binary);
  const std::string full((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(full.size(), 406u);
  for (const std::string& content : {full, full.substr(0, 6)}) {
    SCOPED_TRACE(content.size());
    std::ofstream(MsgBase("MSGINFO.BBS"), std::ios::binary | std::ios::trunc) << content;
    EXPECT_EQ(Shown("\x0b" "C/\x0b" "D/\x0b" "E"), "812/3/950");
  }
}

TEST_F(ControlCodesTest, ABrokenMsgInfoEndsTheDoorAsARunTimeError) {
  std::ofstream(MsgBase("MSGINFO.BBS"), std::ios::trunc) << "abc";  // shorter than its record
  EXPECT_EXIT(Shown("\x0b" "C"), ::testing::ExitedWithCode(100), "");
}

TEST_F(ControlCodesTest, PairsAndCollectionsSplitAcrossWrites) {
  Write("<\x0b");
  Write("B>");
  EXPECT_EQ(Sent(), "<Peter Marsh>");
  Write("\x0b[");
  Write("1");
  EXPECT_EQ(CurrentAttr(), 0x07);
  Write("ex");
  EXPECT_EQ(CurrentAttr(), 0x1E);
  EXPECT_EQ(Sent(), "\x1B[1;33;44mx");
}

TEST_F(ControlCodesTest, HexColourSetsTheLocalColourAlsoForAPlainCaller) {
  const struct {
    Emulation emulation;
    std::string sent;
  } cases[] = {
      {Emulation::Plain, "x"},
      {Emulation::Ansi, "\x1B[1;44mx"},
      {Emulation::Avatar, "\x16\x01\x1F" "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    SetEmulation(c.emulation);
    SetCurrentAttr(7);
    SetRemoteAttr(7);
    Goto(1, 1);
    Write("\x0b[1Fx");
    EXPECT_EQ(CurrentAttr(), 0x1F);
    EXPECT_EQ(Attr(1, 1), 0x1F);
    EXPECT_EQ(Char(1, 1), 'x');
    EXPECT_EQ(Sent(), c.sent);
  }
  // Digits in either case; only the last two hexadecimal digits of the pair count.
  SetEmulation(Emulation::Ansi);
  Write("\x0b[4e");
  EXPECT_EQ(CurrentAttr(), 0x4E);
  Write("\x0b[g7");  // a non-digit is passed over
  EXPECT_EQ(CurrentAttr(), 0x07);
}

TEST_F(ControlCodesTest, PromptReferenceWritesTheLanguageTextWithItsColour) {
  const fs::path ral = scratch.path() / "ra/ENGLISH.RAL";
  ASSERT_TRUE(sample_bbs::WriteRal(ral, sample_bbs::SampleEnglishTexts()).ok());
  const sample_bbs::LanguageSpec english{"English", ral.string(), ""};
  ASSERT_TRUE(sample_bbs::WriteLanguageRa(scratch.path() / "ra/LANGUAGE.RA",
                                          std::span<const sample_bbs::LanguageSpec>(&english, 1))
                  .ok());
  LoadLanguage();
  ASSERT_NE(Language().promptCount, 0);

  Goto(1, 1);
  Write("\x0b]068!");
  // Prompt 68 is the key text "YN= Continue? [Yes/no/=]" in colour 10 after its keys.
  EXPECT_EQ(Row(1), "YN= Continue? [Yes/no/=]!");
  EXPECT_EQ(Attr(1, 1), 0x07);
  EXPECT_EQ(Attr(5, 1), 0x0A);
  EXPECT_EQ(Sent(), "YN= \x1B[1;32mContinue? [Yes/no/=]!");
  EXPECT_EQ(Shown("<\x0bG>"), "<Tuesday>");  // from the file, without a colour code
}

TEST_F(ControlCodesTest, FileRequestShowsTheFileWithoutItsName) {
  const fs::path inner = scratch.path() / "inner.txt";
  const fs::path outer = scratch.path() / "outer.txt";
  std::ofstream(inner) << "[inner]";
  std::ofstream(outer) << "outer(\x0b!" << inner.string() << "|)";
  EXPECT_EQ(Shown("a\x0b!" + outer.string() + "|b", true), "aouter([inner])b");
  EXPECT_EQ(Shown("a\x0b!" + (scratch.path() / "missing.txt").string() + "|b", true), "ab");
  // A name longer than 80 characters keeps its first 80.
  EXPECT_EQ(Shown("a\x0b!" + std::string(200, 'n') + "|b", true), "ab");
}

TEST_F(ControlCodesTest, CommandsInTextRunOnlyWhenTheConfigurationAllows) {
  EXPECT_EQ(Shown("a\x18" "echo hi|b"), "aecho hi|b");  // switch off: shown as text

  Session().raConfig.SetU8(ra_config::kTextCommandsAllowed, 1);
  EXPECT_EQ(Shown("a\x18" "echo hi|b"), "ab");  // no runner yet: collected and dropped

  static std::string ran;
  static std::string screenDuringRun;
  Hooks().runCommand = [](const std::string& command) {
    ran = command;
    screenDuringRun = platform::VideoMemory::Screen().Char(0, 0) == ' ' ? "cleared" : "not cleared";
    platform::LocalWriteText("RUNNING");
  };
  Goto(1, 1);
  Write("\x1B[K");
  Sent();
  Write("a\x18" "dir *.*|b");
  EXPECT_EQ(ran, "dir *.*");
  EXPECT_EQ(screenDuringRun, "cleared");
  EXPECT_EQ(Row(1), "ab");  // the screen put back, the cursor too
  EXPECT_EQ(Sent(), "ab");
}

TEST_F(ControlCodesTest, SingleControlCharacters) {
  static int beeps = 0;
  platform::SetBeepHandler([] { ++beeps; });
  EXPECT_EQ(Shown("a\x07" "b\x1A" "c"), "a\x07" "bc");
  EXPECT_EQ(Row(1), "abc");  // no bell on the local screen
  EXPECT_EQ(beeps, 0);
  platform::SetBeepHandler(nullptr);

  // Ctrl+A waits for Enter from either side; other keys are taken and dropped.
  ASSERT_EQ(send(callerFd(), "xy\r", 3, 0), 3);
  EXPECT_EQ(Shown("1\x01" "2"), "12");
  EXPECT_FALSE(CharReceived());

  // Ctrl+W pauses about a second (18 ticks of 55 ms).
  platform::SetCurrentClock(nullptr);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(Shown("1\x17" "2"), "12");
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(950));

  // Ctrl+K \ clears to the end of the line.
  Goto(1, 1);
  Write("abcdef");
  Goto(3, 1);
  Sent();
  Write("\x0b\\");
  EXPECT_EQ(Row(1), "ab");
  EXPECT_EQ(Sent(), "\x1B[K");
}

TEST_F(ControlCodesTest, TheControlsPassedOnAreTheOnesThatYieldThemselves) {
  // The output channel passes these on in runs without the step.
  Hooks().getKey = [] { return std::uint8_t{13}; };
  Hooks().delayWithKeys = [](std::uint32_t) {};
  for (const bool commandsAllowed : {false, true}) {
    Session().raConfig.SetU8(ra_config::kTextCommandsAllowed, commandsAllowed ? 1 : 0);
    for (int ch = 0; ch < 32; ++ch) {
      SCOPED_TRACE(ch);
      ResetControlCodes();
      std::string out;
      InterpretControl(static_cast<std::uint8_t>(ch), out);
      EXPECT_EQ(out == std::string(1, static_cast<char>(ch)), ((kControlsPassedOn >> ch) & 1) != 0);
      EXPECT_EQ(ControlPending(), ch == kCtrlF || ch == kCtrlK || (ch == 24 && commandsAllowed));
    }
  }
  ResetControlCodes();
  Sent();
}

TEST_F(ControlCodesTest, CtrlKXHangsUpARemoteCaller) {
  Session().localMode = true;
  Write("\x0bX");
  EXPECT_TRUE(CarrierPresent());
  Session().localMode = false;
  Write("\x0bX");
  EXPECT_FALSE(CarrierPresent());
  char byte;
  EXPECT_EQ(recv(callerFd(), &byte, 1, 0), 0);  // the line went down
}

// What the codes that act did, as the hooks saw it.
std::string acted;

TEST_F(ControlCodesTest, CodesThatActAreDroppedInTextFromOtherCallers) {
  SetEmulation(Emulation::Plain);  // the local screen shows what the caller gets
  Session().raConfig.SetU8(ra_config::kTextCommandsAllowed, 1);
  Hooks().getKey = [] {
    acted += "key;";
    return std::uint8_t{13};
  };
  Hooks().delayWithKeys = [](std::uint32_t ms) { acted += "pause " + std::to_string(ms) + ";"; };
  Hooks().runCommand = [](const std::string& command) { acted += "run " + command + ";"; };
  const std::string file = (scratch.path() / "other.txt").string();
  std::ofstream(file) << "[the file]";
  const std::string request = "\x0b!" + file + "|";
  // An AVATAR pattern repeat writes its pattern out again: a nested write.
  const std::string pattern = "\x16\x19"s + static_cast<char>(request.size()) + request + '\x01';

  struct Case {
    const char* what;
    std::string text;
    std::string dropped;    // shown in text from other callers
    std::string performed;  // shown elsewhere
    std::string acts;       // what acted elsewhere
  };
  const Case cases[] = {
      {"a file display", "a" + request + "b", "ab", "a[the file]b", ""},
      {"a file display in a nested write", "a" + pattern + "b", "ab", "a[the file]b", ""},
      {"a command", "a\x18" "dir *.*|b", "ab", "ab", "run dir *.*;"},
      {"a wait for Enter", "a\x01" "b", "ab", "ab", "key;"},
      {"a pause", "a\x17" "b", "ab", "ab", "pause 1000;"},
      {"the caller's data, a language text, the bell", "<\x06" "A \x0bW \x0b]489\x07>",
       "<Ann Fletcher 03 Nobody\x07>", "<Ann Fletcher 03 Nobody\x07>", ""},
      {"a hang-up", "a\x0bX", "a", "a", ""},  // last: elsewhere it takes the line down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acted.clear();
    {
      const ControlCodeScope othersText(ActingCodes::Dropped);
      EXPECT_EQ(Shown(c.text, true), c.dropped);
    }
    EXPECT_EQ(acted, "");
    EXPECT_TRUE(CarrierPresent());
  }
  // Colours and clearing show in text from other callers too.
  {
    const ControlCodeScope othersText(ActingCodes::Dropped);
    Goto(1, 1);
    Write("xyz\x0b[1E");
    Goto(2, 1);
    Write("\x0b\\");
  }
  EXPECT_EQ(CurrentAttr(), 0x1E);
  EXPECT_EQ(Row(1), "x");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acted.clear();
    EXPECT_EQ(Shown(c.text, true), c.performed);
    EXPECT_EQ(acted, c.acts);
  }
  EXPECT_FALSE(CarrierPresent());
}

TEST_F(ControlCodesTest, TextFromOtherCallersNeitherEndsNorLeavesOpenTheCodesAroundIt) {
  const std::string file = (scratch.path() / "other.txt").string();
  std::ofstream(file) << "[the file]";
  testing::AnsweringCaller reader(callerFd(), "", {});
  // A file request of the door's own text is open when a message comes; the
  // message leaves a request and a pair of its own open.
  Write("a\x0b!" + file.substr(0, 4));
  {
    const ControlCodeScope othersText(ActingCodes::Dropped);
    Write("<message|\x0b!" + file);
  }
  Write(file.substr(4) + "|b");
  {
    const ControlCodeScope othersText(ActingCodes::Dropped);
    Write("<\x06");
  }
  Write("A>");
  EXPECT_EQ(reader.Stop(), "a<message|[the file]b<A>");
}

TEST_F(ControlCodesTest, CentringMeasuresWhatPairsYield) {
  // "Hello Ann Fletcher on node 03": 29 characters from column 41 - 14.
  Goto(1, 5);
  Write("`c:Hello \x06" "A on node \x0bW");
  EXPECT_EQ(Row(5), std::string(26, ' ') + "Hello Ann Fletcher on node 03");
}

}  // namespace
}  // namespace portix
