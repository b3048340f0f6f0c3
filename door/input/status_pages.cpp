#include "door/input/status_pages.h"

#include "door/input/status_refresh.h"
#include "door/language/language_state.h"
#include "door/node/page_stat.h"
#include "door/session/door_session.h"
#include "door/text/blanks.h"
#include "door/text/date_time.h"
#include "door/text/numbers.h"
#include "door/text/padding.h"
#include "door/text/pstring.h"
#include "platform/clock.h"

namespace portix {

namespace {

namespace e = exit_info;

constexpr std::size_t kLineWidth = 80;

// Page 6: what the bar is and how to switch it.
constexpr std::string_view kInfoLine1 = "Sysop status line of a door built with PORTIX v3.00";
constexpr std::string_view kInfoLine2 = "F1-F7 caller facts   F8 empty bar   F9 sysop keys   F10 no bar";
// Page 7's labels.
constexpr std::string_view kNoEmsiNotice = "No EMSI session on this call.";
constexpr std::string_view kEmsiSoftwareLabel = "EMSI software : ";
constexpr std::string_view kEmsiVersionLabel = "EMSI version: ";
static_assert(kNoEmsiNotice.size() == 29 && kEmsiSoftwareLabel.size() == 16 && kEmsiVersionLabel.size() == 14);

const ExitInfo& Caller() { return Session().exitInfo; }
std::string Text(std::size_t at, std::size_t max) { return Caller().Text(at, max); }
std::string Number(std::int32_t value) { return IntToText(value); }
bool Flag(std::size_t at) { return Caller().U8(at) != 0; }
std::string Date(std::size_t at) { return FormatDate(Text(at, 8), 4); }

std::string Cut(std::string_view text, std::size_t max = kLineWidth) { return CutText(text, max); }

// The field placed at column (0-based): the text padded with blanks up to
// it, the field appended, the whole cut to a line.
std::string At(std::string_view text, std::uint8_t column, std::string_view field) {
  return Cut(PadRightSpace(text, column) + std::string(field));
}

std::string Centred(std::string_view text) {
  return Cut(RepeatChar(' ', static_cast<std::uint8_t>(40 - text.size() / 2)) + std::string(text));
}

StatusPageLines CallerAndLine() {
  const DoorSession& s = Session();
  std::string upper = Text(e::kUserName, 35) + " of " + Text(e::kLocation, 25) + " at " + Number(Caller().baudRate());
  if (Flag(e::kErrorFreeConnect)) {
    const std::string tag = s.modemConfig.errorFreeTag();
    if (tag.empty() || tag.front() != '/') upper += '/';
    upper += tag;
  }
  upper = Cut(upper + " bps");
  if (Flag(e::kEmsiSession)) upper = At(Cut(upper, 50), 51, "[EMSI]");
  upper = At(Cut(upper, 57), 58, std::string("[PAGE ") + (PagingAllowed() ? "ON" : "OFF") + "]");
  upper = At(upper, 69, "[Line:" + PadLeftSpace(Number(s.nodeNumber), 2) + "]");

  std::string lower = Cut("Security: " + PadRightSpace(Number(Caller().security()), 5) + " Time: " +
                          Number(Caller().timeLimit()) + " mins ");
  if (Flag(e::kSysopNext)) lower = At(lower, 38, "[SN]");
  if (Flag(e::kRipMode)) {
    lower = At(lower, 43, "[RIP]");
  } else {
    if (s.ansi) lower = At(lower, 43, "[ANSI]");
    if (s.avatar) lower = At(lower, 50, "[AVT]");
  }
  return {upper, At(lower, 69, "[F9]=Help")};
}

StatusPageLines CallsAndAge() {
  std::string upper = Cut(PadRightSpace("Voice#: " + Text(e::kVoicePhone, 15), 22), 29);
  upper = Cut(upper + "Last Call    : " + Text(e::kLastTime, 5) + " on " + Date(e::kLastDate) +
              "  First Call : " + Date(e::kFirstDate));
  std::string lower = Cut(PadRightSpace("Data #: " + Text(e::kDataPhone, 15), 22), 29);
  lower = Cut(lower + "Times Called : " + Number(Caller().I32(e::kTimesCalled)));
  lower = At(lower, 47, "Age : " + Number(CallerAge()));
  return {upper, At(lower, 58, "Birthdate : " + Date(e::kBirthDate))};
}

StatusPageLines TransfersAndFlags() {
  std::string upper = Cut("UpLoads: " + Number(Caller().I32(e::kUploadsK)) + "k, " + Number(Caller().I32(e::kUploads)) +
                          " files");
  upper = At(upper, 32,
             "Downloads: " + Number(Caller().I32(e::kDownloadsK)) + "k, " + Number(Caller().I32(e::kDownloads)) +
                 " files");
  std::string lower = "Flags: ";
  for (int set = 0; set < 4; ++set) {
    if (set > 0) lower += "  ";
    lower += std::string("(") + static_cast<char>('A' + set) + "):" + FlagsText(Caller().U8(e::kFlags + set));
  }
  return {upper, Cut(lower)};
}

StatusPageLines SystemAndEvent() {
  std::string upper =
      Cut("Last Caller: " + Text(e::kLastCaller, 35) + "    Total System Calls : " + Number(Caller().I32(e::kTotalCalls)));
  upper = At(upper, 67, StatusClockText());
  std::string lower = Caller().U8(e::kEventStatus) == 1
                          ? "Next Event: " + Text(e::kEventTime, 5) + ", " + "errlvl: " +
                                Number(Caller().U8(e::kEventErrorLevel))
                          : std::string("Next Event: none, errlvl: 0");
  const std::string comment = StripBlanks(Text(e::kComment, 80));
  if (!comment.empty()) lower += ", Com: " + comment;
  return {upper, Cut(lower)};
}

StatusPageLines MessagesAndLanguage() {
  const std::string language = Language().languageRecord.name();
  std::string upper = Cut("Msgs posted    : " + Number(Caller().U16(e::kMsgsPosted)));
  upper = At(upper, 29, "Highread : " + Number(Caller().I32(e::kHighRead)));
  // The name ends in column 64, however long it is.
  upper = At(upper, static_cast<std::uint8_t>(65 - language.size()), language);
  upper = At(upper, 67, "Group : " + Number(Caller().U16(e::kUserGroup)));
  const std::string lower = At(Cut("Netmail credit : " + Number(Caller().I32(e::kCredit))), 29,
                               "Handle   : " + Text(e::kHandle, 35));
  return {upper, lower};
}

StatusPageLines EmsiDetails() {
  if (!Flag(e::kEmsiSession)) return {std::string(kNoEmsiNotice), ""};
  std::string upper = Cut(std::string(kEmsiSoftwareLabel) + Text(e::kEmsiSoftware, 40));
  std::string lower;
  // The software's last word (its version) goes to the lower line; the upper
  // one keeps the blank before it.
  if (Text(e::kEmsiSoftware, 40).find(' ') != std::string::npos) {
    while (!upper.empty() && upper.back() != ' ') {
      lower.insert(lower.begin(), upper.back());
      upper.pop_back();
    }
  }
  lower = Cut(std::string(kEmsiVersionLabel) + lower);
  // The requests end in column 78.
  const std::string requests = Text(e::kEmsiRequests, 40);
  return {upper, Cut(PadRightSpace(lower, static_cast<std::uint8_t>(79 - requests.size())) + requests)};
}

}  // namespace

StatusPageLines StatusPageText(int page) {
  switch (page) {
    case 1: return CallerAndLine();
    case 2: return CallsAndAge();
    case 3: return TransfersAndFlags();
    case 4: return SystemAndEvent();
    case 5: return MessagesAndLanguage();
    case 6: return {Centred(kInfoLine1), Centred(kInfoLine2)};
    case 7: return EmsiDetails();
    case 8: return {"   ", "   "};
    case 9: return {Cut(Session().statusHelpLine1), Cut(Session().statusHelpLine2)};
    default: return {};
  }
}

std::uint8_t CallerAge() {
  const std::string birth = Text(e::kBirthDate, 8);
  auto piece = [&birth](std::size_t first) {
    return first < birth.size() ? TextToInt(birth.substr(first, 2)) : 0;
  };
  const std::int32_t month = piece(0), day = piece(3), year = piece(6);
  const platform::DosDateTime today = platform::CurrentClock().Now();
  const int thisYear = today.year % 100;
  if (year > 99 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  // A two-digit year above this year's is of the last century: compared as
  // they stand, every caller born in the 1900s would be 0 years old.
  const int years = year > thisYear ? thisYear + 100 - year : thisYear - year;
  if (years == 0) return 0;
  const bool birthdayPassed = today.month > month || (today.month == month && today.day >= day);
  return static_cast<std::uint8_t>(years - 1 + (birthdayPassed ? 1 : 0));
}

}  // namespace portix
