#pragma once
// The node's activity file, UserDoes.<node>: one line of text (at most 70
// characters, then CR LF) that tells the other nodes of a multi-line BBS what
// this node's caller is doing. It lies in the node-file directory of
// CONFIG.RA, or in the system directory when that is empty; the node number
// is written without leading zeros (UserDoes.3, UserDoes.12).

#include <string>
#include <string_view>

namespace portix {

// What door start-up announces.
inline constexpr std::string_view kDoorActivityText = "Using a door created with PORTIX v3.00";

// The file's full name for this node.
std::string UserDoesPath();

// Creates or replaces the file with text (cut to 70 characters) on a
// multi-line system; on a single-line system nothing is written. Errors are
// ignored: the announcement is a courtesy to the other nodes.
void WriteUserDoes(std::string_view text);

// Erases the file, whatever the system's kind (one may be left over from an
// earlier run); a missing file is no error.
void DeleteUserDoes();

}  // namespace portix
