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

}  // namespace
}  // namespace portix
