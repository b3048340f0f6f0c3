#pragma once
// Files of the message base directory that a door's control codes read:
// MSGINFO.BBS, one record of three 16-bit words (the lowest and the highest
// message number, and the number of messages) followed by the number of
// messages in each of the 200 boards (older files end after the three words),
// and USERS.BBS, the user file
// with one record of 1016 bytes per user, which starts with the user's name.
// PAGESTAT.RA, the sysop's paging state, lies in the system directory.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "door/session/byte_record.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

namespace msg_info_record {
inline constexpr std::size_t kLowest = 0;   // u16
inline constexpr std::size_t kHighest = 2;  // u16
inline constexpr std::size_t kCount = 4;    // u16
inline constexpr std::size_t kBoardCounts = 6;  // 200 x u16, board 1 first
inline constexpr std::size_t kBoards = 200;
inline constexpr std::size_t kSize = kBoardCounts + 2 * kBoards;  // 406
}  // namespace msg_info_record

namespace users_record {
inline constexpr std::size_t kName = 0;  // String[35]
inline constexpr std::size_t kNameMax = 35;
inline constexpr std::size_t kSize = 1016;
}  // namespace users_record

// The boards' own counts are left 0.
struct MsgInfoSpec {
  std::uint16_t lowest = 1;
  std::uint16_t highest = 1208;
  std::uint16_t count = 1164;
};

WriteStatus WriteMsgInfo(const std::filesystem::path& path, const MsgInfoSpec& item);

// One record per name, the rest of each record zero.
WriteStatus WriteUsers(const std::filesystem::path& path, std::span<const std::string> names);

// The paging state as its first line: "1" paging hours, "2" off, "3" on.
WriteStatus WritePageStat(const std::filesystem::path& path, std::uint8_t state);

}  // namespace sample_bbs
