// The files the BBS's control codes read: arbitrary MSGINFO.BBS, USERS.BBS,
// FGROUPS.RA and MGROUPS.RA (each present or not), read for the message
// base's counters (Ctrl+K C, D, E), the number of users (Ctrl+K H) and the
// names of the caller's file and message groups (Ctrl+F #, Ctrl+F )). Each
// must yield what the file holds: a counter in decimal ("0" without the
// file), the name of the group record that goes by the caller's group (its
// own number where any whole record has one, else its position; nothing
// without the file or the record).
// A MSGINFO.BBS shorter than its record ends the door with run-time error
// 100; nothing else may end it.
//
// Input: from the end, which files exist, the caller's groups and the
// files' sizes; the rest is their bytes, in the order above.

#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>
#include <vector>

#include "door/output/control_codes.h"
#include "door/output/output_hooks.h"
#include "door/session/area_records.h"
#include "door/session/door_session.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_file.h"

namespace {

constexpr std::size_t kUserRecordSize = 1016;

std::uint16_t U16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The name of the group that goes by number group in a group file; empty
// when no whole record does.
std::string GroupName(const std::vector<std::uint8_t>& file, std::uint16_t group) {
  constexpr std::size_t kSize = portix::group_record::kSize;
  const std::size_t records = file.size() / kSize;
  std::optional<std::size_t> position;
  bool numbered = false;
  for (std::size_t i = 0; i < records; ++i) numbered = numbered || U16(file, i * kSize) != 0;
  for (std::size_t i = 0; i < records && !position; ++i) {
    if (numbered ? U16(file, i * kSize) == group : i + 1 == group) position = i;
  }
  if (group == 0 || !position) return {};
  const std::size_t at = *position * kSize + portix::group_record::kName;
  const std::size_t length = std::min<std::size_t>(file[at], portix::kAreaNameMax);
  return std::string(reinterpret_cast<const char*>(file.data() + at + 1), length);
}

void Expect(std::uint8_t kind, char code, const std::string& expected) {
  std::string got;
  if (portix::fuzz::RunUntilHalt([&] { got = portix::ControlPairText(kind, static_cast<std::uint8_t>(code)); })) {
    portix::fuzz::Finding(std::string("Ctrl+") + (kind == portix::kCtrlF ? "F " : "K ") + code + " ended the door");
  }
  if (got != expected) {
    portix::fuzz::Finding(std::string("Ctrl+") + (kind == portix::kCtrlF ? "F " : "K ") + code + " yields \"" + got +
                          "\", not \"" + expected + "\"");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  FuzzedDataProvider input(data, size);
  fuzz::ResetSessionInScratch();
  DoorSession& s = Session();
  s.raConfig.SetText(ra_config::kMsgBasePath, 60, fuzz::ScratchDir());
  const bool haveMsgInfo = input.ConsumeBool();
  const bool haveUsers = input.ConsumeBool();
  const bool haveFileGroups = input.ConsumeBool();
  const bool haveMessageGroups = input.ConsumeBool();
  const auto fileGroup = input.ConsumeIntegralInRange<std::uint16_t>(0, 12);
  const auto messageGroup = input.ConsumeIntegralInRange<std::uint16_t>(0, 12);
  s.exitInfo.setFileGroup(fileGroup);
  s.exitInfo.SetU16(exit_info::kMsgGroup, messageGroup);
  const std::vector<std::uint8_t> msgInfo = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 8));
  const auto usersSize = input.ConsumeIntegralInRange<std::size_t>(0, 4 * kUserRecordSize + 7);
  const std::vector<std::uint8_t> fileGroups =
      input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 13 * group_record::kSize));
  const std::vector<std::uint8_t> messageGroups = input.ConsumeRemainingBytes<std::uint8_t>();

  for (const char* name : {"MsgInfo.Bbs", "Users.Bbs", "FGROUPS.RA", "MGROUPS.RA"}) fuzz::RemoveScratchFile(name);
  if (haveMsgInfo) fuzz::WriteScratchFile("MsgInfo.Bbs", msgInfo);
  if (haveUsers) fuzz::WriteScratchFile("Users.Bbs", std::string(usersSize, '\0'));
  if (haveFileGroups) fuzz::WriteScratchFile("FGROUPS.RA", fileGroups);
  if (haveMessageGroups) fuzz::WriteScratchFile("MGROUPS.RA", messageGroups);

  const struct {
    char code;
    std::size_t at;
  } counters[] = {{'D', 0}, {'E', 2}, {'C', 4}};
  for (const auto& counter : counters) {
    if (!haveMsgInfo) {
      Expect(kCtrlK, counter.code, "0");
    } else if (msgInfo.size() >= 6) {
      Expect(kCtrlK, counter.code, std::to_string(U16(msgInfo, counter.at)));
    } else {
      std::string got;
      const std::optional<int> halted =
          fuzz::RunUntilHalt([&] { got = ControlPairText(kCtrlK, static_cast<std::uint8_t>(counter.code)); });
      if (halted != platform::kDiskReadError) fuzz::Finding("a short MSGINFO.BBS did not end the door as a read error");
    }
  }
  Expect(kCtrlK, 'H', haveUsers ? std::to_string(usersSize / kUserRecordSize) : "0");
  Expect(kCtrlF, '#', haveFileGroups ? GroupName(fileGroups, fileGroup) : "");
  Expect(kCtrlF, ')', haveMessageGroups ? GroupName(messageGroups, messageGroup) : "");
  return 0;
}
