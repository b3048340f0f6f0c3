#include "door/text/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace portix {
namespace {

TEST(AddBackslash, EndsADirectoryNameInASeparator) {
  const struct {
    std::string directory;
    std::string result;
  } cases[] = {
      {"C:", "C:"},
      {" C:\\RA ", "C:\\RA\\"},
      {"C:\\RA\\", "C:\\RA\\"},
      {"", ""},
      {" \t ", ""},
      {"RA", "RA\\"},
      {"/bbs/ra/", "/bbs/ra/"},
      {"/bbs/ra", "/bbs/ra\\"},
      {std::string(255, 'a'), std::string(255, 'a')},  // no room for the backslash
  };
  for (const auto& c : cases) EXPECT_EQ(AddBackslash(c.directory), c.result) << c.directory;
}

TEST(ExpandPath, RelativePathsStartAtTheCurrentDirectory) {
  const struct {
    std::string path;
    std::string current;
    std::string result;
  } cases[] = {
      {"EXITINFO.BBS", "/bbs/node1", "/bbs/node1/EXITINFO.BBS"},
      {"RA\\EXITINFO.BBS", "/bbs", "/bbs/RA\\EXITINFO.BBS"},
      {"..\\ra\\EXITINFO.BBS", "/bbs/node1", "/bbs/node1/..\\ra\\EXITINFO.BBS"},
      {"x", "/", "/x"},
      {"/bbs/ra/EXITINFO.BBS", "/elsewhere", "/bbs/ra/EXITINFO.BBS"},
      {"\\RA\\EXITINFO.BBS", "/elsewhere", "\\RA\\EXITINFO.BBS"},
      {"C:\\RA\\EXITINFO.BBS", "/elsewhere", "C:\\RA\\EXITINFO.BBS"},
      {"C:EXITINFO.BBS", "/elsewhere", "C:EXITINFO.BBS"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandPath(c.path, c.current), c.result) << c.path;
}

}  // namespace
}  // namespace portix
