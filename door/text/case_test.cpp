#include "door/text/case.h"

#include <gtest/gtest.h>

#include <map>

namespace portix {
namespace {

TEST(UpCaseChar, MapsAsciiAndEightCodePageLettersOnly) {
  const std::map<int, int> accented = {{129, 154}, {130, 144}, {132, 142}, {134, 143},
                                       {135, 128}, {145, 146}, {148, 153}, {164, 165}};
  for (int code = 0; code < 256; ++code) {
    int expected = code;
    if (code >= 'a' && code <= 'z') expected = code - 32;
    if (auto it = accented.find(code); it != accented.end()) expected = it->second;
    EXPECT_EQ(static_cast<unsigned char>(UpCaseChar(static_cast<char>(code))), expected) << code;
  }
}

TEST(UpperText, UpCasesEveryCharacter) {
  EXPECT_EQ(UpperText("c:\\ra\\ra*n.log"), "C:\\RA\\RA*N.LOG");
  EXPECT_EQ(UpperText("\x81" "ber \xA0 \x94l"), "\x9A" "BER \xA0 \x99L");  // a acute has no capital
  EXPECT_EQ(UpperText(""), "");
}

}  // namespace
}  // namespace portix
