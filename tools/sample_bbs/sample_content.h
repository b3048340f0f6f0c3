#pragma once
// What the sample system holds: its groups, areas, security levels and English
// texts. Tests compare against these lists rather than repeating them.
//
// The caller of the sample (security 50, flags A1 and A3) sees most of the
// system but not the sysop-only groups (255), the file area of level 80, the
// file area with a password, the one that needs flag A2, or the message areas
// that need 80 or 100; an unused FILES.RA record keeps its number. The first
// file group holds three pages of the sample door's list (12 rows a page).

#include <string>
#include <vector>

#include "tools/sample_bbs/area_files.h"
#include "tools/sample_bbs/group_file.h"
#include "tools/sample_bbs/ra_config_file.h"
#include "tools/sample_bbs/ral_file.h"

namespace sample_bbs {

std::vector<GroupSpec> SampleFileGroups();
std::vector<GroupSpec> SampleMessageGroups();
std::vector<FileAreaSpec> SampleFileAreas();
std::vector<MessageAreaSpec> SampleMessageAreas();
std::vector<LimitsSpec> SampleLimits();
// The users of USERS.BBS, the caller of the sample among them.
std::vector<std::string> SampleUserNames();

// The texts a door asks for: prompts in colour; texts that other texts or the
// sysop's status line take in (month and day names, ON/OFF, date formats) have
// no colour, since a colour code inside a date or a status field would show as
// code. Key texts end in byte 255.
std::vector<RalText> SampleEnglishTexts();

}  // namespace sample_bbs
