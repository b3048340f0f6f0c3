#include "door/output/control_codes.h"

#include <iostream>
#include <optional>
#include <utility>

#include "door/language/language_state.h"
#include "door/language/prompt_text.h"
#include "door/output/caller_port.h"
#include "door/output/display_file.h"
#include "door/output/output_hooks.h"
#include "door/output/screen_area.h"
#include "door/output/terminal_ops.h"
#include "door/output/terminal_state.h"
#include "door/session/area_records.h"
#include "door/session/door_session.h"
#include "door/session/record_numbering.h"
#include "door/text/case.h"
#include "door/text/date_time.h"
#include "door/text/numbers.h"
#include "door/text/padding.h"
#include "door/text/paths.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/local_console.h"

namespace portix {

namespace {

namespace e = exit_info;

constexpr std::uint8_t kCtrlA = 1;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kCtrlW = 23;
constexpr std::uint8_t kCtrlX = 24;
constexpr std::uint8_t kCtrlZ = 26;
constexpr char kEnter = 13;
constexpr char kCollectionEnd = '|';

// Language texts named by the codes.
constexpr std::uint16_t kOnText = 117;
constexpr std::uint16_t kOffText = 118;
constexpr std::uint16_t kSundayText = 251;
constexpr std::uint16_t kDateFormatNames = 476;
constexpr std::uint16_t kNobodyText = 489;
constexpr std::uint16_t kSexNames = 651;

// The message base's files: MsgInfo.Bbs holds three 16-bit words (lowest and
// highest message number, number of messages); Users.Bbs one record of 1016
// bytes per user.
constexpr std::size_t kMsgInfoSize = 6;
constexpr std::size_t kMsgInfoLowest = 0;
constexpr std::size_t kMsgInfoHighest = 2;
constexpr std::size_t kMsgInfoCount = 4;
constexpr std::uint64_t kUserRecordSize = 1016;

}  // namespace

// The step's state between characters.
struct ControlState {
  // A collection in progress: the characters gathered so far, at most max.
  struct Collection {
    explicit Collection(std::size_t limit) : max(limit) {}

    bool active = false;
    std::string text;
    std::size_t max;

    void Start() {
      active = true;
      text.clear();
    }
    void Add(char ch) {
      if (text.size() < max) text += ch;
    }
    // Ends the collection and hands over what it gathered.
    std::string Take() {
      active = false;
      return std::exchange(text, std::string());
    }
  };

  bool pendingF = false;
  bool pendingK = false;
  Collection colour{2};   // two hexadecimal digits
  Collection prompt{3};   // three decimal digits
  Collection command{80};
  Collection file{80};
  bool actingDropped = false;
};

namespace {

ControlState state;

const ExitInfo& Caller() { return Session().exitInfo; }

std::string Number(std::int32_t value) { return IntToText(value); }
std::string CallerText(std::size_t at, std::size_t max) { return Caller().Text(at, max); }
std::string CallerDate(std::size_t at) { return FormatDate(CallerText(at, 8), 0); }
std::string OnOff(bool set) { return PlainPromptText(set ? kOnText : kOffText); }
bool Bit(std::size_t at, int bit) { return (Caller().U8(at) >> bit) & 1; }

std::string WeekdayName() { return PlainPromptText(kSundayText + platform::CurrentClock().Now().dayOfWeek); }

// count div (base + 1), the sum wrapping in 32 bits. A divisor of 0 (base -1
// in the record) yields "0" instead of a division by zero.
std::string Ratio(std::size_t count, std::size_t base) {
  const auto divisor = static_cast<std::int32_t>(static_cast<std::uint32_t>(Caller().I32(base)) + 1u);
  if (divisor == 0) return "0";
  return Number(static_cast<std::int32_t>(static_cast<std::int64_t>(Caller().I32(count)) / divisor));
}

std::optional<platform::DosFile> OpenMessageBaseFile(const char* name) {
  return platform::DosFile::Open(AddBackslash(Session().raConfig.msgBasePath()) + name, platform::FileAccess::Read,
                                 platform::FileSharing::DenyWrite);
}

std::string MsgInfoWord(std::size_t at) {
  std::optional<platform::DosFile> file = OpenMessageBaseFile("MsgInfo.Bbs");
  if (!file) return "0";
  ByteRecord<kMsgInfoSize> record;
  file->ReadExact(record.Bytes());
  file->Close();
  return Number(record.U16(at));
}

std::string UserCount() {
  std::optional<platform::DosFile> file = OpenMessageBaseFile("Users.Bbs");
  if (!file) return "0";
  const std::uint64_t size = file->Size();
  file->Close();
  return Number(static_cast<std::int32_t>(size / kUserRecordSize));
}

// The name of the group that goes by number `group` in FGROUPS.RA or
// MGROUPS.RA (door/session/record_numbering.h), in the start directory or
// else the system directory; nothing when the file or the record is not
// there.
std::string GroupName(char kind, std::uint16_t group) {
  const std::string name = std::string(1, kind) + "GROUPS.RA";
  std::optional<platform::DosFile> file = platform::DosFile::Open(
      Session().startDir + name, platform::FileAccess::Read, platform::FileSharing::DenyWrite);
  if (!file) {
    file = platform::DosFile::Open(Session().systemDir + name, platform::FileAccess::Read,
                                   platform::FileSharing::DenyWrite);
  }
  if (!file || group == 0) return {};
  ByteRecord<group_record::kSize> record;
  const bool found = ReadRecordByNumber(*file, group, record.Bytes());
  (void)file->TryClose();
  if (!found) return {};
  return record.Text(group_record::kName, kAreaNameMax);
}

std::string FirstName() {
  const std::string name = CallerText(e::kUserName, 35);
  return name.substr(0, name.find(' '));
}

std::string CtrlKText(char code) {
  const DoorSession& s = Session();
  switch (code) {
    case '1': return Number(Caller().msgArea());
    case '2': return Number(Caller().fileArea());
    case 'A': return Number(Caller().I32(e::kTotalCalls));
    case 'B': return CallerText(e::kLastCaller, 35);
    case 'C': return MsgInfoWord(kMsgInfoCount);
    case 'D': return MsgInfoWord(kMsgInfoLowest);
    case 'E': return MsgInfoWord(kMsgInfoHighest);
    case 'F': return Number(Caller().U16(e::kNumberPages));
    case 'G': return WeekdayName();
    case 'H': return UserCount();
    case 'I': return TimeText(false, false);
    case 'J': return FormatDate(DateText(), 0);
    case 'M': return Number(Caller().elapsed());
    case 'N':
    case 'P': return "00";
    case 'O': return Number(Caller().timeLimit());
    case 'R': return Number(Caller().baudRate());
    case 'S': return WeekdayName().substr(0, 3);
    case 'V': return CallerText(e::kEventTime, 5);
    case 'W': return PadLeft(Number(s.nodeNumber), 2, '0');
    default: return {};
  }
}

std::string CtrlFText(char code) {
  switch (code) {
    case 'A': return CallerText(e::kUserName, 35);
    case 'B': return CallerText(e::kLocation, 25);
    case 'C': return "Unknown";
    case 'D': return CallerText(e::kDataPhone, 15);
    case 'E': return CallerText(e::kVoicePhone, 15);
    case 'F': return CallerDate(e::kLastDate);
    case 'G': return CallerText(e::kLastTime, 5);
    case 'H':
    case 'I':
    case 'J':
    case 'K': return FlagsText(Caller().U8(e::kFlags + static_cast<std::size_t>(code - 'H')));
    case 'L': return Number(Caller().I32(e::kCredit));
    case 'M': return Number(Caller().U16(e::kMsgsPosted));
    case 'N': return Number(Caller().I32(e::kHighRead));
    case 'O': return Number(Caller().security());
    case 'P': return Number(Caller().I32(e::kTimesCalled));
    case 'Q': return Number(Caller().I32(e::kUploads));
    case 'R': return Number(Caller().I32(e::kUploadsK));
    case 'S': return Number(Caller().I32(e::kDownloads));
    case 'T': return Number(Caller().I32(e::kDownloadsK));
    case 'U': return Number(Caller().elapsed());
    case 'V': return Number(Caller().screenLength());
    case 'W': return FirstName();
    case 'X': return OnOff(Bit(e::kAttribute, 3));
    case 'Y': return OnOff(Bit(e::kAttribute, 2));
    case 'Z': return OnOff(Bit(e::kAttribute, 1));
    case '0': return OnOff(Bit(e::kAttribute, 6));
    case '1': return OnOff(Bit(e::kAttribute, 7));
    case '2': return OnOff(Bit(e::kAttribute2, 0));
    case '8': return OnOff(Bit(e::kAttribute2, 1));
    case ';': return OnOff(Bit(e::kAttribute2, 2));
    case '(': return OnOff(Bit(e::kAttribute2, 7));
    case '3': return CallerText(e::kHandle, 35);
    case '4': return CallerDate(e::kFirstDate);
    case '5': return CallerDate(e::kBirthDate);
    case '6': return CallerDate(e::kSubscriptionDate);
    case '<': return PlainPromptText(kDateFormatNames + Caller().dateFormat());
    case '=': return OnOff(!CallerText(e::kForwardTo, 35).empty());
    case '>': {
      const std::string forwardTo = CallerText(e::kForwardTo, 35);
      return forwardTo.empty() ? PlainPromptText(kNobodyText) : forwardTo;
    }
    case '?': return Ratio(e::kDownloads, e::kUploads);
    case '@': return Ratio(e::kDownloadsK, e::kUploadsK);
    case '[': return Number(Caller().downloadLimit());
    case '\\': return Language().languageRecord.name();
    case ']': return CallerText(e::kComment, 80);
    case '$': return CallerText(e::kAddress1, 50);
    case '%': return CallerText(e::kAddress2, 50);
    case '&': return CallerText(e::kAddress3, 50);
    case '\'': return PlainPromptText(kSexNames + Caller().U8(e::kSex));
    case '!': return std::string(1, static_cast<char>(Caller().U8(e::kDefaultProtocol)));
    case '#': return GroupName('F', Caller().fileGroup());
    case ')': return GroupName('M', Caller().msgGroup());
    case '*': return Number(Caller().fileGroup());
    case '+': return Number(Caller().msgGroup());
    default: return {};
  }
}

// Ctrl+K pairs that act rather than yield. True when ch was one of them.
bool CtrlKAction(char code) {
  switch (code) {
    case 'X':
      // The carrier watch then ends the door.
      if (!state.actingDropped && !Session().localMode) SetDTR(false);
      return true;
    case '[': state.colour.Start(); return true;
    case '\\': ClearToEol(); return true;
    case ']': state.prompt.Start(); return true;
    case '!': state.file.Start(); return true;
    default: return false;
  }
}

void WaitForEnter() {
  for (;;) {
    const std::uint8_t key = Hooks().getKey();
    if (key == 0) {
      Hooks().getKey();  // an extended key, read whole
      continue;
    }
    if (key == kEnter) return;
  }
}

void ShowNamedFile(const std::string& name) {
  if (DisplayActive()) {
    DisplayFile(name, "", DisplayPaging());
  } else {
    DisplayFile(name, kDefaultStopKeys, kDefaultPaging);
  }
}

// A command from the text runs on a cleared local screen, which is put back
// with the status line afterwards; the caller sees only what the command
// itself sends.
void RunTextCommand(const std::string& command) {
  if (Hooks().runCommand == nullptr) return;
  SavedScreenArea screen = SaveScreenArea(1, 1, platform::kScreenColumns, platform::kScreenRows);
  platform::LocalClearWindow();
  Hooks().runCommand(command);
  RestoreScreenArea(std::move(screen));
}

// A file name or a command ends at a vertical bar, which completes it; where
// codes that act are dropped, what it gathered goes nowhere.
void CollectUntilBar(ControlState::Collection& collection, char ch, void (*complete)(const std::string&)) {
  if (ch != kCollectionEnd) {
    collection.Add(ch);
    return;
  }
  const std::string gathered = collection.Take();
  if (!state.actingDropped) complete(gathered);
}

void WriteThroughChannel(const std::string& text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout.flush();
}

}  // namespace

std::string ControlPairText(std::uint8_t kind, std::uint8_t ch) {
  const char code = UpCaseChar(static_cast<char>(ch));
  if (kind == kCtrlK) return CtrlKText(code);
  if (kind == kCtrlF) return CtrlFText(code);
  return {};
}

void InterpretControl(std::uint8_t ch, std::string& out) {
  const char c = static_cast<char>(ch);
  if (state.file.active) {
    CollectUntilBar(state.file, c, ShowNamedFile);
    return;
  }
  if (state.command.active) {
    CollectUntilBar(state.command, c, RunTextCommand);
    return;
  }
  if (state.colour.active) {
    state.colour.Add(UpCaseChar(c));
    if (state.colour.text.size() == state.colour.max) {
      SetCurrentAttr(HexToByte(state.colour.Take()));
      SendColour();
    }
    return;
  }
  if (state.prompt.active) {
    state.prompt.Add(UpCaseChar(c));
    if (state.prompt.text.size() == state.prompt.max) {
      const auto number = static_cast<std::uint16_t>(TextToInt(state.prompt.Take()));
      WriteThroughChannel(PromptText(number));
    }
    return;
  }
  if (state.pendingK) {
    state.pendingK = false;
    if (!CtrlKAction(UpCaseChar(c))) out += ControlPairText(kCtrlK, ch);
    return;
  }
  if (state.pendingF) {
    state.pendingF = false;
    out += ControlPairText(kCtrlF, ch);
    return;
  }
  switch (ch) {
    case kCtrlA:
      if (!state.actingDropped) WaitForEnter();
      break;
    case kCtrlF: state.pendingF = true; break;
    case kBell: SendChar(kBell); break;
    case kCtrlK: state.pendingK = true; break;
    case kCtrlW:
      if (!state.actingDropped) Hooks().delayWithKeys(1000);
      break;
    case kCtrlX:
      if (Session().raConfig.textCommandsAllowed()) state.command.Start();
      break;
    case kCtrlZ: break;
    default: out += c;
  }
}

bool ControlPending() {
  return state.pendingF || state.pendingK || state.colour.active || state.prompt.active || state.command.active ||
         state.file.active;
}

void ResetControlCodes() { state = ControlState{}; }

ControlCodeScope::ControlCodeScope(ActingCodes acting)
    : outer_(std::make_unique<ControlState>(std::exchange(state, ControlState{}))) {
  state.actingDropped = acting == ActingCodes::Dropped;
}

ControlCodeScope::~ControlCodeScope() { state = std::move(*outer_); }

}  // namespace portix
