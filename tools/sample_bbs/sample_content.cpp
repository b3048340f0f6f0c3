/*
 * Builds the contents of a sample BBS as lists, each made afresh and returned by value, so a
 * caller may change its copy without touching another's. The lists are tied together by number: an
 * area names its group by position in the matching group list, counted from 1. File and message
 * groups are numbered apart, so group 2 is Programming for files but FidoNet Echoes for messages.
 * Order is therefore data, and moving an entry changes what refers to it.
 */
#include "tools/sample_bbs/sample_content.h"

namespace sample_bbs {

namespace {
// Higher than the other levels in these lists, so one value closes groups and areas to ordinary
// callers.
constexpr std::uint16_t kSysop = 255;
}  // namespace

std::vector<GroupSpec> SampleFileGroups() {
  return {
      {"General Files", 0},
      {"Programming", 10},
      {"Amateur Radio", 20},
      {"Sysop Only", kSysop},
  };
}

std::vector<GroupSpec> SampleMessageGroups() {
  return {
      {"Local Areas", 0},
      {"FidoNet Echoes", 20},
      {"Sysop Only", kSysop},
  };
}

std::vector<FileAreaSpec> SampleFileAreas() {
  // A caller with A1 and A3 holds this bit but not the next, so Supporters' Corner shows while
  // Members' Library stays hidden.
  constexpr portix::FlagSets kFlagA1 = 1u << 0;
  constexpr portix::FlagSets kFlagA2 = 1u << 1;
  // Position gives an area its number, so the empty seventh entry must stay: without it Assembler
  // Corner would move from 8 to 7. In extraGroups, 0 names no group, as groups count from 1.
  std::vector<FileAreaSpec> areas = {
      {.name = "New Uploads", .group = 1, .security = 10},
      {.name = "BBS Lists and Info Files", .group = 1, .security = 0},
      {.name = "DOS Utilities", .group = 1, .security = 10},
      {.name = "Archivers and Packers", .group = 1, .security = 10},
      {.name = "C and C++ Sources", .group = 2, .security = 10},
      {.name = "Turbo Pascal Units", .group = 2, .security = 10},
      {},  // an area the sysop deleted
      {.name = "Assembler Corner", .group = 2, .security = 80},
      {.name = "Packet Radio Software", .group = 3, .security = 20},
      {.name = "Antenna Designs", .group = 3, .security = 20},
      {.name = "FidoNet Nodelists", .group = 1, .security = 10, .extraGroups = {2, 3, 0}},
      {.name = "Shareware Games", .allGroups = true, .security = 10},
      {.name = "Sysop Tools and Doors", .group = 4, .security = kSysop},
      {.name = "Beta Test Versions", .group = 1, .security = 10, .password = "EARLYBIRD"},
      {.name = "Members' Library", .group = 1, .security = 10, .flags = kFlagA2},
      {.name = "Supporters' Corner", .group = 1, .security = 10, .flags = kFlagA1},
  };
  // Enough general areas for three pages of the sample door's list.
  for (const char* name : {"Windows 3.1 Utilities", "OS/2 Software", "Communications Programs",
                           "Terminal Programs", "Fonts and Printing", "Graphics Viewers", "Sound and Music",
                           "Text Files and E-Zines", "Education", "Business and Finance", "Desktop Publishing",
                           "Hard Disk Tools", "Virus Scanners", "Screen Savers", "Memory Managers",
                           "Databases", "Spreadsheets", "Word Processors", "Linux and Unix",
                           "Amiga Corner"}) {
    // Appending leaves the numbers above unchanged. At level 50 the first group then shows 27
    // areas: 7 from the list above, counting Shareware Games through allGroups, and these 20. At
    // 12 rows a page that makes 12 + 12 + 3; fewer than 25 would lose the third page.
    areas.push_back({.name = name, .group = 1, .security = 10});
  }
  return areas;
}

std::vector<MessageAreaSpec> SampleMessageAreas() {
  // The two levels differ in Local Chat and Programmers' Lounge, so a comparison can catch the
  // fields being swapped.
  return {
      {.name = "Local Chat", .group = 1, .security1 = 0, .security2 = 10},
      {.name = "Ask the Sysop", .group = 1},
      {.name = "Buy, Sell and Swap", .group = 1, .security1 = 10, .security2 = 10},
      {.name = "Netmail", .allGroups = true, .security1 = 20, .security2 = 20},
      {.name = "Pascal Echo", .group = 2, .security1 = 20, .security2 = 20, .extraGroups = {1, 0, 0}},
      {.name = "Ham Radio Echo", .group = 2, .security1 = 20, .security2 = 20},
      {.name = "Programmers' Lounge", .group = 2, .security1 = 20, .security2 = 80},
      {.name = "Sysop Chat Echo", .group = 2, .security1 = 100, .security2 = 100},
      {.name = "Sysop Notes", .group = 3, .security1 = kSysop, .security2 = kSysop},
      {.name = "Node Logs", .group = 3, .security1 = kSysop, .security2 = kSysop},
  };
}

std::vector<LimitsSpec> SampleLimits() {
  auto limits = [](std::uint16_t security, std::uint16_t minutes, std::uint16_t kilobytes) {
    LimitsSpec item{.security = security, .minutesPerDay = minutes};
    // Slow lines get less, so that a download fits the caller's time.
    const std::uint16_t share[] = {10, 25, 50, 75, 100, 100, 100, 100, 100, 100};
    // The share table has ten entries, so downloadLimits must not be longer.
    for (std::size_t i = 0; i < item.downloadLimits.size(); ++i) {
      // The product is an int, since 65535 * 100 does not fit 16 bits; the quotient never exceeds
      // kilobytes, so the cast loses nothing. For 500 the row starts 50, 125, 250, 375, then stays
      // at 500.
      item.downloadLimits[i] = static_cast<std::uint16_t>(kilobytes * share[i] / 100);
    }
    item.otherSpeedLimit = kilobytes;
    item.localLimit = 65535;
    return item;
  };
  // The caller at level 50 matches the third row: 90 minutes and 2000 kilobytes. The last row's
  // 1440 minutes are a whole day.
  return {limits(10, 30, 500), limits(20, 60, 1000), limits(50, 90, 2000), limits(100, 120, 5000),
          limits(kSysop, 1440, 65535)};
}

std::vector<std::string> SampleUserNames() {
  return {"Tom Harrow", "Ann Fletcher", "Peter Marsh", "Grace Okafor", "Len Whitby"};
}

std::vector<RalText> SampleEnglishTexts() {
  constexpr std::uint8_t kPlain = 0;
  constexpr std::uint8_t kGreen = 10;
  constexpr std::uint8_t kCyan = 11;
  constexpr std::uint8_t kRed = 12;
  constexpr std::uint8_t kYellow = 14;
  constexpr std::uint8_t kWhite = 15;
  // \xFF has to end its literal, because a hex digit right after it would be read as part of the
  // escape.
  std::vector<RalText> texts = {
      {1, kWhite, "Y Yes\xFF"},
      {2, kWhite, "N No\xFF"},
      {37, kRed, "Sorry, your access to this system has been suspended by the sysop."},
      {40, kPlain, "minutes"},
      {64, kRed, "Sorry, your time for today is used up -- please call again tomorrow."},
      {65, kYellow, "WARNING -- Time left:"},
      {66, kRed, "* Inactivity timeout, disconnecting *"},
      {67, kYellow, "You are about to be disconnected for inactivity!"},
      {68, kGreen, "YN= Continue? [Yes/no/=]\xFF"},
      {69, kCyan, "The sysop is breaking in for a chat:"},
      {71, kCyan, "Chat with the sysop ended."},
      {72, kCyan, "Please wait a moment, the sysop has gone to DOS..."},
      {73, kCyan, "Thank you for waiting, the sysop is back."},
      {117, kPlain, "ON "},
      {118, kPlain, "OFF"},
      {258, kYellow, "Press (Enter) to continue:"},
      {473, kCyan, "Running a sysop command, please wait..."},
      {477, kPlain, "DD-MM-YY"},
      {478, kPlain, "MM-DD-YY"},
      {479, kPlain, "YY-MM-DD"},
      {480, kPlain, "DD-Mmm-YY"},
      {489, kPlain, "Nobody"},
      {651, kPlain, "Unknown"},
      {652, kPlain, "Male"},
      {653, kPlain, "Female"},
  };
  const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // Sunday takes 251 and Saturday 257, just below text 258. The cast is needed because 251 + i is
  // an int, which braces refuse to narrow.
  for (std::uint16_t i = 0; i < 7; ++i) texts.push_back({static_cast<std::uint16_t>(251 + i), kPlain, days[i]});
  const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // January is 384 and December 395. These follow text 653 in the list, so numbers are not in
  // ascending order.
  for (std::uint16_t i = 0; i < 12; ++i) texts.push_back({static_cast<std::uint16_t>(384 + i), kPlain, months[i]});
  return texts;
}

}  // namespace sample_bbs
