#include "door/node/command_markers.h"

#include <gtest/gtest.h>

#include <string>

namespace portix {
namespace {

MarkerValues Values(const std::string& userName = "Ann Fletcher", const std::string& interpreter = "/bin/bash") {
  return MarkerValues{.baudRate = 2400,
                      .interpreter = interpreter,
                      .userName = userName,
                      .ansi = true,
                      .nodeNumber = 3,
                      .comPort = 2,
                      .userRecord = -5,
                      .timeLimit = 45};
}

TEST(ExpandMarkers, ReplacesEachMarkerOnceFromLeftToRight) {
  const std::string longPath = "/opt/bbs/a/very/long/directory/of/shells/bin/bash";  // 50 characters
  const struct {
    std::string line;
    MarkerValues values;
    std::string text;
  } cases[] = {
      {"door *B *N *P *R *T *G", Values(), "door 2400 3 2 0 45 1"},
      {"door *b *n *p *r *t *g", Values(), "door 2400 3 2 0 45 1"},  // case-blind
      {"door *F *L", Values(), "door Ann Fletcher"},
      {"door *f *l", Values("Mary Ann Smith"), "door Mary Ann Smith"},
      {"door *F/*L", Values("Cher"), "door Cher/Cher"},  // a one-word name is both
      {"door *X *", Values(), "door *X *"},              // no marker letter, and a "*" at the end
      {"*A*D*!*0*1end", Values(), "end"},
      {"door *H*M x", Values(), "door  x"},
      {"**N *", Values(), "*3 *"},  // the first "*" is text, the second starts a marker
      {"*F*L", Values("*N *T"), "*N*T"},  // an inserted value is not scanned again
      {"*C /C DIR", Values(), "/bin/bash /C DIR"},
      {"*F", Values(longPath), longPath.substr(0, 40)},  // every value of the caller or session cut to 40
      {"*C /C x", Values("Ann", longPath), longPath + " /C x"},  // the interpreter's path whole
      {"", Values(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandMarkers(c.line, c.values).Text(), c.text) << c.line;
}

TEST(ExpandMarkers, SwitchesOfTheRunAndWhereTheValuesCameFrom) {
  const ExpandedCommand plain = ExpandMarkers("door", Values());
  EXPECT_FALSE(plain.keepPort);
  EXPECT_FALSE(plain.useHook);
  EXPECT_TRUE(plain.keepChatRequest);
  const ExpandedCommand switches = ExpandMarkers("door *h*m*#", Values());
  EXPECT_TRUE(switches.keepPort);
  EXPECT_TRUE(switches.useHook);
  EXPECT_FALSE(switches.keepChatRequest);
  EXPECT_EQ(switches.pieces.size(), 1u);  // markers that stand for nothing leave no piece

  const ExpandedCommand named = ExpandMarkers("door *N *F", Values());
  ASSERT_EQ(named.pieces.size(), 4u);
  EXPECT_FALSE(named.pieces[0].marker);
  EXPECT_TRUE(named.pieces[1].marker);
  EXPECT_FALSE(named.pieces[1].recordText);  // a number of the session
  EXPECT_TRUE(named.pieces[3].marker);
  EXPECT_TRUE(named.pieces[3].recordText);   // the caller's own text
}

TEST(ExpandMarkers, TheLineIsCutTo255Characters) {
  const std::string line = std::string(250, 'x') + " *B *N";
  const std::string text = ExpandMarkers(line, Values()).Text();
  EXPECT_EQ(text, std::string(250, 'x') + " 2400");
}

TEST(ExpandMarkers, TheInterpreterIsNeitherCutNorCountedInTheLine) {
  const std::string longPath = "/opt/bbs/" + std::string(300, 'd') + "/sh";
  const std::string rest = " /C " + std::string(246, 'x') + " *B *N";
  const std::string text = ExpandMarkers("*C" + rest, Values("Ann", longPath)).Text();
  EXPECT_EQ(text, longPath + " /C " + std::string(246, 'x') + " 2400");
}

}  // namespace
}  // namespace portix
