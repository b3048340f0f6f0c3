#include "door/kit/door32_startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "door/session/door_session.h"

namespace portix {
namespace {

class Door32StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSession();
    unsetenv("PORTIX_DROP_FILE");
  }
  void TearDown() override { unsetenv("PORTIX_DROP_FILE"); }
};

TEST_F(Door32StartupTest, TheKitTakesItsWordsOffTheFront) {
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> left;
    bool fromDoor32Sys;
    std::string path;
  } cases[] = {
      {{"door", "-D", "/bbs/node1/DOOR32.SYS", "NEWS"}, {"door", "NEWS"}, true, "/bbs/node1/DOOR32.SYS"},
      {{"door", "-D", "door32.sys"}, {"door"}, true, "door32.sys"},
      {{"door", "-D"}, {"door"}, true, ""},  // a DOOR32.SYS without its name
      {{"door", "NEWS", "-D", "door32.sys"}, {"door", "NEWS", "-D", "door32.sys"}, false, ""},  // the door's words
      {{"door", "-d", "door32.sys"}, {"door", "-d", "door32.sys"}, false, ""},
      {{"door"}, {"door"}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    ResetSession();
    std::vector<std::string> words = c.words;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());
    TakeKitWords(argc, argv.data());
    ASSERT_EQ(argc, static_cast<int>(c.left.size()));
    for (int i = 0; i < argc; ++i) EXPECT_EQ(argv[i], c.left[i]);
    EXPECT_EQ(argv[argc], nullptr);
    EXPECT_EQ(Session().startFromDoor32Sys, c.fromDoor32Sys);
    EXPECT_EQ(Session().door32SysPath, c.path);
  }
}

TEST_F(Door32StartupTest, TheSettingNamesTheFileUnlessTheWordsDid) {
  ChooseDropFile();
  EXPECT_FALSE(Session().startFromDoor32Sys);
  setenv("PORTIX_DROP_FILE", "", 1);
  ChooseDropFile();
  EXPECT_FALSE(Session().startFromDoor32Sys) << "an empty setting names nothing";

  setenv("PORTIX_DROP_FILE", "/bbs/node2/door32.sys", 1);
  ChooseDropFile();
  EXPECT_TRUE(Session().startFromDoor32Sys);
  EXPECT_EQ(Session().door32SysPath, "/bbs/node2/door32.sys");

  ResetSession();
  Session().startFromDoor32Sys = true;
  Session().door32SysPath = "/bbs/node1/DOOR32.SYS";  // from -D
  ChooseDropFile();
  EXPECT_EQ(Session().door32SysPath, "/bbs/node1/DOOR32.SYS");
}

}  // namespace
}  // namespace portix
