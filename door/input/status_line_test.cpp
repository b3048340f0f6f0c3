#include "door/input/status_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "door/input/input_testing.h"
#include "door/input/key_input.h"
#include "door/input/status_pages.h"
#include "door/language/language_state.h"
#include "door/output/screen_area.h"
#include "door/session/door_session.h"
#include "platform/local_console.h"
#include "tools/sample_bbs/caller_record.h"

namespace portix {
namespace {

namespace e = exit_info;

// Fields at their columns (from 0) on an 80-column line of blanks.
using Fields = std::vector<std::pair<int, std::string>>;

std::string Line(const Fields& fields) {
  std::string line(80, ' ');
  for (const auto& [column, text] : fields) line.replace(column, text.size(), text);
  return line;
}

constexpr std::uint8_t kBarColour = 0x1F;        // white on blue, as CONFIG.RA says
constexpr std::uint8_t kChatMarkerColour = 0xCE;  // yellow on red, blinking

// The sample caller at 2400 bps with an error-corrected connection, on node
// 1, seen on Tuesday 21 May 1996 at 19:30 in the paging hours (18:00-22:30).
class StatusLineTest : public testing::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    DoorSession& s = Session();
    s.systemDir = Path("");
    sample_bbs::CallerSpec caller;
    caller.baudRate = 2400;
    s.exitInfo = sample_bbs::BuildExitInfo(caller);
    s.exitInfo.setStatusPage(10);
    s.raConfig.SetU8(ra_config::kStatusFg, 15);
    s.raConfig.SetU8(ra_config::kStatusBg, 1);
    s.raConfig.SetU8(ra_config::kChatMarkerFg, 14);
    s.raConfig.SetU8(ra_config::kChatMarkerBg, 4);
    s.raConfig.SetText(ra_config::kPageStart + 6 * 2, 5, "18:00");
    s.raConfig.SetText(ra_config::kPageEnd + 6 * 2, 5, "22:30");
    s.modemConfig.SetText(modem_config::kErrorFreeTag, 15, "/ARQ");
    Language().languageRecord.setName("Default");
    clock.Set(platform::DosDateTime{1996, 5, 21, 2, 19, 30, 0, 0});
    s.tickCountSeen = false;  // the session clock starts counting now
  }
  void TearDown() override {
    ResetLanguage();
    InputTest::TearDown();
  }

  std::string BarLine(int row) const { return ScreenText(1, row, 80); }
  // Every cell of the two bar lines has the colour, apart from those listed.
  void ExpectBarColour(std::uint8_t colour, int exceptFrom = 81, int exceptTo = 0) const {
    for (int row : {24, 25}) {
      for (int column = 1; column <= 80; ++column) {
        if (row == 25 && column >= exceptFrom && column <= exceptTo) continue;
        ASSERT_EQ(ScreenAttr(column, row), colour) << "column " << column << " row " << row;
      }
    }
  }
  void SetPageStat(const std::string& state) { std::ofstream(Path("PAGESTAT.RA")) << state << "\r\n"; }
};

TEST_F(StatusLineTest, EveryPageCellByCell) {
  const std::string page6Upper = "Sysop status line of a door built with PORTIX v3.00";
  const std::string page6Lower = "F1-F7 caller facts   F8 empty bar   F9 sysop keys   F10 no bar";
  const struct {
    int page;
    Fields upper, lower;
  } cases[] = {
      {1,
       {{0, "Ann Fletcher of Portsmouth, England at 2400/ARQ bps"}, {58, "[PAGE ON]"}, {69, "[Line: 1]"}},
       {{0, "Security: 50    Time: 60 mins"}, {43, "[ANSI]"}, {69, "[F9]=Help"}}},
      {2,
       {{0, "Voice#: 023-9282-1140"}, {22, "Last Call    : 21:17 on 14-May-96  First Call : 02-Sep-94"}},
       {{0, "Data #: 023-9282-1166"}, {22, "Times Called : 87"}, {47, "Age : 27"}, {58, "Birthdate : 22-Jul-68"}}},
      {3,
       {{0, "UpLoads: 2210k, 14 files"}, {32, "Downloads: 9874k, 63 files"}},
       {{0, "Flags: (A):X-X-----  (B):--------  (C):--------  (D):--------"}}},
      {4,
       {{0, "Last Caller: Peter Marsh    Total System Calls : 18342"}, {67, "[Time:19:30]"}},
       {{0, "Next Event: 04:00, errlvl: 50, Com: Regular caller, helps in the Pascal echo"}}},
      {5,
       {{0, "Msgs posted    : 212"}, {29, "Highread : 5031"}, {58, "Default"}, {67, "Group : 1"}},
       {{0, "Netmail credit : 0"}, {29, "Handle   : Annie"}}},
      {6,
       {{40 - static_cast<int>(page6Upper.size()) / 2, page6Upper}},
       {{40 - static_cast<int>(page6Lower.size()) / 2, page6Lower}}},
      {7, {{0, "No EMSI session on this call."}}, {}},
      {8, {}, {}},
      {9,
       {{0, "ALT: [C]hat [E]dit [J]Dos shell [H]angup [L]ockOut [N]extOn [Q]uit to BBS"}},
       {{0, "     [S]ecurity [O]verride Paging  \x18-Inc Time \x19-Dec Time  [F1]-[F7]=Extra Stats"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    ShowStatusPage(c.page + 10);
    EXPECT_EQ(Session().exitInfo.statusPage(), c.page);
    EXPECT_EQ(BarLine(24), Line(c.upper));
    EXPECT_EQ(BarLine(25), Line(c.lower));
    ExpectBarColour(kBarColour);
    EXPECT_EQ(platform::LocalWindow().bottom, 23);
  }
  ShowStatusPage(10);
  EXPECT_EQ(BarLine(24), Line({}));
  EXPECT_EQ(BarLine(25), Line({}));
  ExpectBarColour(0x07);
  EXPECT_EQ(platform::LocalWindow().bottom, 25);
  EXPECT_EQ(Received(), "") << "the bar is the sysop's alone";
}

TEST_F(StatusLineTest, PageOneFollowsTheLineAndTheTerminal) {
  const struct {
    const char* name;
    void (*change)(DoorSession&);
    Fields upper, lower;
  } cases[] = {
      {"suffix without a slash", [](DoorSession& s) { s.modemConfig.SetText(modem_config::kErrorFreeTag, 15, "ARQ"); },
       {{0, "Ann Fletcher of Portsmouth, England at 2400/ARQ bps"}, {58, "[PAGE ON]"}, {69, "[Line: 1]"}},
       {{0, "Security: 50    Time: 60 mins"}, {43, "[ANSI]"}, {69, "[F9]=Help"}}},
      {"no error correction", [](DoorSession& s) { s.exitInfo.SetU8(e::kErrorFreeConnect, 0); },
       {{0, "Ann Fletcher of Portsmouth, England at 2400 bps"}, {58, "[PAGE ON]"}, {69, "[Line: 1]"}},
       {{0, "Security: 50    Time: 60 mins"}, {43, "[ANSI]"}, {69, "[F9]=Help"}}},
      {"EMSI, a long line cut to 50",
       [](DoorSession& s) {
         s.exitInfo.SetU8(e::kEmsiSession, 1);
         s.exitInfo.SetText(e::kLocation, 25, "Upper Clatford, Hampshire");
       },
       {{0, "Ann Fletcher of Upper Clatford, Hampshire at 2400/"}, {51, "[EMSI]"}, {58, "[PAGE ON]"}, {69, "[Line: 1]"}},
       {{0, "Security: 50    Time: 60 mins"}, {43, "[ANSI]"}, {69, "[F9]=Help"}}},
      {"paging off, node 12, the sysop next",
       [](DoorSession& s) {
         std::ofstream(s.systemDir + "PAGESTAT.RA") << "2\r\n";
         s.nodeNumber = 12;
         s.exitInfo.SetU8(e::kSysopNext, 1);
       },
       {{0, "Ann Fletcher of Portsmouth, England at 2400/ARQ bps"}, {58, "[PAGE OFF]"}, {69, "[Line:12]"}},
       {{0, "Security: 50    Time: 60 mins"}, {38, "[SN]"}, {43, "[ANSI]"}, {69, "[F9]=Help"}}},
      {"ANSI and AVATAR", [](DoorSession& s) { s.avatar = true; },
       {{0, "Ann Fletcher of Portsmouth, England at 2400/ARQ bps"}, {58, "[PAGE ON]"}, {69, "[Line: 1]"}},
       {{0, "Security: 50    Time: 60 mins"}, {43, "[ANSI]"}, {50, "[AVT]"}, {69, "[F9]=Help"}}},
      {"RIP over the others",
       [](DoorSession& s) {
         s.avatar = true;
         s.exitInfo.SetU8(e::kRipMode, 1);
       },
       {{0, "Ann Fletcher of Portsmouth, England at 2400/ARQ bps"}, {58, "[PAGE ON]"}, {69, "[Line: 1]"}},
       {{0, "Security: 50    Time: 60 mins"}, {43, "[RIP]"}, {69, "[F9]=Help"}}},
      {"plain text, largest numbers, a local session",
       [](DoorSession& s) {
         s.ansi = false;
         s.exitInfo.setSecurity(65535);
         s.exitInfo.setTimeLimit(1000);
         s.exitInfo.SetU16(e::kBaudRate, 0);
         s.exitInfo.SetU8(e::kErrorFreeConnect, 0);
       },
       {{0, "Ann Fletcher of Portsmouth, England at 0 bps"}, {58, "[PAGE ON]"}, {69, "[Line: 1]"}},
       {{0, "Security: 65535 Time: 1000 mins"}, {69, "[F9]=Help"}}},
  };
  const DoorSession original = Session();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session() = original;
    std::remove(Path("PAGESTAT.RA").c_str());
    c.change(Session());
    ShowStatusPage(11);
    EXPECT_EQ(BarLine(24), Line(c.upper));
    EXPECT_EQ(BarLine(25), Line(c.lower));
    ExpectBarColour(kBarColour);
  }
}

TEST_F(StatusLineTest, WantsChatBlinksOverPageOne) {
  Session().exitInfo.SetU8(e::kWantsChat, 1);
  ShowStatusPage(1);
  EXPECT_EQ(BarLine(25), Line({{0, "Security: 50    Time: 60 mins"}, {43, "[ANSI]"}, {56, "[WANTS CHAT]"},
                               {69, "[F9]=Help"}}));
  for (int column = 57; column <= 68; ++column) EXPECT_EQ(ScreenAttr(column, 25), kChatMarkerColour) << column;
  ExpectBarColour(kBarColour, 57, 68);
  ShowStatusPage(12);
  ExpectBarColour(kBarColour);  // other pages have no marker
}

TEST_F(StatusLineTest, EmsiPageSplitsTheSoftwaresLastWordOff) {
  const struct {
    std::string software, requests;
    Fields upper, lower;
  } cases[] = {
      {"FrontDoor 2.26", "ZMO,NRQ,ARC", {{0, "EMSI software : FrontDoor"}}, {{0, "EMSI version: 2.26"}, {68, "ZMO,NRQ,ARC"}}},
      {"Terminate", "ZAP", {{0, "EMSI software : Terminate"}}, {{0, "EMSI version:"}, {76, "ZAP"}}},
      {"Mail Master/2 1.0b", "", {{0, "EMSI software : Mail Master/2"}}, {{0, "EMSI version: 1.0b"}}},
  };
  Session().exitInfo.SetU8(e::kEmsiSession, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.software);
    Session().exitInfo.SetText(e::kEmsiSoftware, 40, c.software);
    Session().exitInfo.SetText(e::kEmsiRequests, 40, c.requests);
    ShowStatusPage(17);
    EXPECT_EQ(BarLine(24), Line(c.upper));
    EXPECT_EQ(BarLine(25), Line(c.lower));
  }
}

TEST_F(StatusLineTest, LanguageNameEndsInColumn64) {
  for (const std::string name : {"Default", "Nederlands (Belgie)", ""}) {
    SCOPED_TRACE(name);
    Language().languageRecord.setName(name);
    ShowStatusPage(15);
    EXPECT_EQ(ScreenText(66 - static_cast<int>(name.size()), 24, static_cast<int>(name.size()) + 2), name + "  ");
    EXPECT_EQ(ScreenText(68, 24, 9), "Group : 1");
  }
}

TEST_F(StatusLineTest, CallerAgeFromTwoDigitYears) {
  const struct {
    std::string birthDate;
    platform::DosDateTime today;
    int age;
  } cases[] = {
      {"05-20-70", {1995, 5, 19, 5, 12, 0, 0, 0}, 24},
      {"05-20-70", {1995, 5, 20, 6, 12, 0, 0, 0}, 25},
      {"05-20-70", {1995, 6, 1, 4, 12, 0, 0, 0}, 25},
      {"12-01-99", {2005, 1, 1, 6, 12, 0, 0, 0}, 5},  // a year above this year's: the 1900s
      {"05-05-80", {2026, 12, 24, 4, 12, 0, 0, 0}, 46},
      {"12-25-80", {2026, 12, 24, 4, 12, 0, 0, 0}, 45},
      {"01-01-95", {1995, 6, 1, 4, 12, 0, 0, 0}, 0},
      {"01-01-94", {1995, 1, 1, 0, 12, 0, 0, 0}, 1},
      {"13-01-70", {1995, 6, 1, 4, 12, 0, 0, 0}, 0},  // no such month
      {"05-32-70", {1995, 6, 1, 4, 12, 0, 0, 0}, 0},  // no such day
      {"", {1995, 6, 1, 4, 12, 0, 0, 0}, 0},
      {"05-xx-70", {1995, 6, 1, 4, 12, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.birthDate + " seen in " + std::to_string(c.today.year));
    Session().exitInfo.SetText(e::kBirthDate, 8, c.birthDate);
    clock.Set(c.today);
    EXPECT_EQ(CallerAge(), c.age);
  }
}

TEST_F(StatusLineTest, RequestsRedrawOnlyWhenAskedTo) {
  ShowStatusPage(1);
  platform::VideoMemory::Screen().Put(0, 23, '#', 0x07);
  ShowStatusPage(1);  // already shown
  EXPECT_EQ(ScreenText(1, 24, 1), "#");
  ShowStatusPage(11);  // forced
  EXPECT_EQ(ScreenText(1, 24, 3), "Ann");
  for (int request : {0, 21, 255, -1}) {
    ShowStatusPage(request);
    EXPECT_EQ(Session().exitInfo.statusPage(), 1) << request;
  }

  ShowStatusPage(20);  // off
  EXPECT_EQ(BarLine(24), Line({}));
  platform::VideoMemory::Screen().Put(0, 24, '#', 0x07);
  platform::LocalSetWindow(1, 1, 80, 20);
  ShowStatusPage(20);  // already off: nothing drawn, the window whole again
  EXPECT_EQ(ScreenText(1, 25, 1), "#");
  EXPECT_EQ(platform::LocalWindow().bottom, 25);
}

TEST_F(StatusLineTest, TheBarKeepsTheDoorsTextAboveIt) {
  platform::LocalGoto(10, 25);
  ShowStatusPage(3);
  EXPECT_EQ(platform::LocalCursor().column, 10);
  EXPECT_EQ(platform::LocalCursor().row, 23);  // moved up onto the last row left

  platform::LocalGoto(1, 22);
  std::cout << "row 22\r\nrow 23\r\nnext\r\n";
  std::cout.flush();
  EXPECT_EQ(ScreenText(1, 20, 6), "row 22");
  EXPECT_EQ(ScreenText(1, 21, 6), "row 23");
  EXPECT_EQ(ScreenText(1, 22, 4), "next");
  EXPECT_EQ(ScreenText(1, 23, 6), "      ");
  EXPECT_EQ(BarLine(24), Line({{0, "UpLoads: 2210k, 14 files"}, {32, "Downloads: 9874k, 63 files"}}));
  EXPECT_EQ(Received(), "row 22\r\nrow 23\r\nnext\r\n") << "the caller gets the text, never the bar";

  ShowStatusPage(10);
  platform::LocalGoto(1, 25);
  std::cout << "on the last row";
  std::cout.flush();
  EXPECT_EQ(ScreenText(1, 25, 15), "on the last row");
}

TEST_F(StatusLineTest, FunctionKeysSwitchPagesUnlessLocked) {
  ShowStatusPage(1);
  SysopTypes("\x1B[13~");  // F3
  EXPECT_EQ(WaitingKeys(), "") << "F1..F10 never reach the door";
  EXPECT_EQ(Session().exitInfo.statusPage(), 3);
  EXPECT_EQ(ScreenText(1, 24, 8), "UpLoads:");
  Session().statusKeysLocked = true;
  SysopTypes("\x1B[21~");  // F10
  EXPECT_EQ(WaitingKeys(), "");
  EXPECT_EQ(Session().exitInfo.statusPage(), 3);
}

TEST_F(StatusLineTest, TheClockKeepsPagesOneAndFourCurrent) {
  ShowStatusPage(4);
  KeyWaiting();
  clock.AdvanceTicks(1093);  // a minute and a tick: one minute taken, the clock redrawn
  KeyWaiting();
  EXPECT_EQ(ScreenText(68, 24, 12), "[Time:19:31]");
  ShowStatusPage(1);
  clock.AdvanceTicks(1092);
  KeyWaiting();
  EXPECT_EQ(ScreenText(23, 25, 10), "58 mins   ");
  EXPECT_EQ(Received(), "");
}

TEST_F(StatusLineTest, ARestoredScreenBringsItsBarBack) {
  ShowStatusPage(5);
  SavedScreenArea saved = SaveScreenArea(1, 1, 80, 25);
  ShowStatusPage(10);
  RestoreScreenArea(std::move(saved));
  EXPECT_EQ(Session().exitInfo.statusPage(), 5);
  EXPECT_EQ(ScreenText(1, 24, 12), "Msgs posted ");
  EXPECT_EQ(platform::LocalWindow().bottom, 23);
}

}  // namespace
}  // namespace portix
