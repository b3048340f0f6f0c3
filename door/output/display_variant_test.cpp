#include "door/output/display_variant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/output/display_testing.h"
#include "door/session/door_session.h"

namespace portix {
namespace {

using testing::DisplayTree;

enum Terminal { kPlain = 0, kAnsi = 1, kAvatar = 2, kRip = 4 };

// What an open gives: the file's content, which is its place in the tree;
// "" when nothing opened.
std::string Opened(std::string_view name) {
  std::optional<platform::DosFile> file = OpenDisplayVariant(name);
  if (!file) return "";
  std::uint8_t buffer[100];
  const std::size_t got = file->Read(buffer);
  return std::string(reinterpret_cast<const char*>(buffer), got);
}

TEST(DisplayVariantTest, TheFileForEachTerminalAndTree) {
  struct Case {
    const char* what;
    int terminal;
    std::vector<std::string> files;
    const char* name;
    const char* shown;  // "" for none
  } const cases[] = {
      {"exact name missing, variants present", kAnsi, {"cwd/NEWS.ANS", "lang/NEWS.ANS"}, "NEWS.TXT", ""},
      {"exact name with a directory", kAnsi, {"text/X.ANS"}, "../text/x.ans", "text/X.ANS"},
      {"exact name with a DOS directory, missing", kAnsi, {"lang/X.ANS"}, "C:\\SCREENS\\X.ANS", ""},
      {"ANSI caller: an earlier directory wins over a better variant", kAnsi,
       {"door/NEWS.ASC", "text/NEWS.ANS"}, "NEWS", "door/NEWS.ASC"},
      {"RIP and ANSI caller without a RIP file", kRip | kAnsi, {"lang/NEWS.PTX", "lang/NEWS.ANS"}, "NEWS",
       "lang/NEWS.ANS"},
      {"RIP caller with one", kRip | kAnsi, {"lang/NEWS.PTX", "lang/NEWS.RIP"}, "NEWS", "lang/NEWS.RIP"},
      {"plain caller with only the language .PTX", kPlain, {"lang/NEWS.PTX"}, "NEWS", ""},
      {"plain caller: the language .ASC before its .PTX", kPlain, {"lang/NEWS.PTX", "lang/NEWS.ASC"}, "NEWS",
       "lang/NEWS.ASC"},
      {"plain caller: the search goes on after the .PTX", kPlain, {"lang/NEWS.PTX", "door/NEWS.PTX"}, "NEWS",
       "door/NEWS.PTX"},
      {"ANSI caller: .PTX first", kAnsi, {"lang/NEWS.PTX", "lang/NEWS.ANS"}, "NEWS", "lang/NEWS.PTX"},
      {"AVATAR caller: .AVT before .ANS", kAvatar | kAnsi, {"lang/NEWS.AVT", "lang/NEWS.ANS"}, "NEWS",
       "lang/NEWS.AVT"},
      {"AVATAR-only caller passes .ANS over", kAvatar, {"door/NEWS.ANS", "cwd/NEWS.ASC"}, "NEWS", "cwd/NEWS.ASC"},
      {"the current directory, then CONFIG.RA's", kAnsi, {"text/NEWS.PTX", "cwd/NEWS.ANS"}, "NEWS", "cwd/NEWS.ANS"},
      {"CONFIG.RA's text directory last", kPlain, {"text/NEWS.ASC"}, "NEWS", "text/NEWS.ASC"},
      {"the bare name itself", kAnsi, {"cwd/NEWS"}, "NEWS", "cwd/NEWS"},
      {"letter case does not matter", kAnsi, {"lang/news.ans"}, "News", "lang/news.ans"},
      {"nothing at all", kAnsi, {}, "NEWS", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSession();
    DisplayTree tree;
    DoorSession& s = Session();
    s.ansi = (c.terminal & kAnsi) != 0;
    s.avatar = (c.terminal & kAvatar) != 0;
    s.exitInfo.setRipMode((c.terminal & kRip) != 0);
    for (const std::string& file : c.files) tree.Put(file, file);
    EXPECT_EQ(Opened(c.name), c.shown);
  }
  ResetSession();
}

}  // namespace
}  // namespace portix
