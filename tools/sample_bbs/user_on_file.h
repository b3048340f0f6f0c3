#pragma once
// USERON.BBS: the BBS's table of callers on line, one 214-byte record per node.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "door/session/user_on.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

portix::UserOnRecord BuildUserOnRecord(std::string_view name, std::string_view handle, std::uint8_t line,
                                       std::string_view city);

// The records in order: records[i] is record i of the file.
WriteStatus WriteUserOn(const std::filesystem::path& path, std::span<const portix::UserOnRecord> records);

}  // namespace sample_bbs
