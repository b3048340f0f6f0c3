#include "door/input/node_message_pickup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "door/input/input_testing.h"
#include "door/session/door_session.h"

namespace portix {
namespace {

using testing::InputTest;

// An ANSI caller's screen clear, as ClearScreen sends it.
const std::string kClear = ":\b \b\x1B[0;36m\x1B[2J\x1B[H";

class NodeMessagePickupTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    std::filesystem::create_directories(Path("ra"));
    std::filesystem::create_directories(Path("nodes"));
    Session().systemDir = Path("ra") + "/";
    Session().raConfig.SetU8(ra_config::kMultiLine, 1);
  }
  void WriteMessage(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(Path(name)); }
};

TEST_F(NodeMessagePickupTest, ShowsTheMessageWaitsForEnterAndDeletesIt) {
  WriteMessage("ra/NODE1.RA", "Page from node 2\x01 now\r\nsecond line\nlast\x1A ignored");
  CallerSends("x\r");  // a stray key, then Enter
  NodeMessagePickup();
  EXPECT_EQ(Received(), "Page from node 2 now\r\nsecond line\r\nlast\r\n" + kClear);
  EXPECT_FALSE(Exists("ra/NODE1.RA"));
  EXPECT_TRUE(Session().remoteKeys.empty());  // "x" was passed over on the way to Enter
}

TEST_F(NodeMessagePickupTest, AClearInsideTheMessageFindsNoFile) {
  // The clear inside the message looks for a message again: the file is out of
  // the way by then, so the message is shown once.
  WriteMessage("ra/NODE1.RA", "one`s:two");
  NodeMessagePickup();
  EXPECT_EQ(Received(), "one" + kClear + "two\r\n" + kClear);
  EXPECT_FALSE(Exists("ra/NODE1.RA"));
}

TEST_F(NodeMessagePickupTest, TheMessagesFileRequestsAreDroppedAndTheDoorsOwnStillShow) {
  std::ofstream(Path("other.txt"), std::ios::binary) << "[a file of this machine]";
  const std::string request = "\x0b!" + Path("other.txt") + "|";
  WriteMessage("ra/NODE1.RA", "for \x06" "A:" + request + " bye\r\nopen " + request.substr(0, 5));
  KeepReading();
  NodeMessagePickup();
  // The request left open takes the last line end with it.
  EXPECT_EQ(Received(), "for Test Caller: bye\r\nopen " + kClear);
  // The door's own text after it: the request left open went with the
  // message, and the door's requests are shown.
  KeepReading();
  std::cout << "| and " << request << std::flush;
  EXPECT_EQ(Received(), "| and [a file of this machine]");
}

TEST_F(NodeMessagePickupTest, WhereTheFileIsLookedFor) {
  struct Case {
    const char* what;
    std::string nodeFileDir;
    std::uint8_t node;
    std::string file;
  } cases[] = {
      {"the system directory", "", 1, "ra/NODE1.RA"},
      {"a two-digit node", "", 12, "ra/NODE12.RA"},
      {"the node-file directory, without its separator", Path("nodes"), 3, "nodes/NODE3.RA"},
  };
  for (const Case& c : cases) {
    Session().raConfig.SetText(ra_config::kNodeFileDir, ra_config::kNodeFileDirMax, c.nodeFileDir);
    Session().nodeNumber = c.node;
    WriteMessage(c.file, "hello");
    NodeMessagePickup();
    EXPECT_EQ(Received(), "hello\r\n" + kClear) << c.what;
    EXPECT_FALSE(Exists(c.file)) << c.what;
  }
}

TEST_F(NodeMessagePickupTest, AMessageOfManyBlocksShowsAsOne) {
  // The file is shown as it is read, a block of 4096 bytes at a time: line
  // ends, Ctrl+A and Ctrl+Z read the same wherever a block ends.
  std::string lines;
  for (int k = 0; k < 58; ++k) lines += std::string(68, 'a') + "\r\n";
  const std::string filler = lines + std::string(34, 'a');  // 4094 bytes
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"CR LF across blocks", filler + "b\r\nc", filler + "b\r\nc\r\n"},
      {"CR, then CR LF", filler + "\r\r\nc", filler + "\r\n\r\nc\r\n"},
      {"a line across blocks", filler + "bcd\r\n", filler + "bcd\r\n"},
      {"Ctrl+A on the boundary", filler + "b\x01" "c", filler + "bc\r\n"},
      {"Ctrl+Z in the second block", filler + "bc\x1A" "d\r\n", filler + "bc\r\n"},
      {"many blocks", lines + lines + lines + "b", lines + lines + lines + "b\r\n"},
  };
  for (const Case& c : cases) {
    WriteMessage("ra/NODE1.RA", c.text);
    CallerSends("\r");
    KeepReading();
    NodeMessagePickup();
    EXPECT_EQ(Received(), c.shown + kClear) << c.what;
    Session().remoteKeys.clear();
  }
}

TEST_F(NodeMessagePickupTest, NothingWithoutMultiLineOrWithoutAFile) {
  NodeMessagePickup();
  EXPECT_EQ(Received(), "");
  Session().raConfig.SetU8(ra_config::kMultiLine, 0);
  WriteMessage("ra/NODE1.RA", "hello");
  NodeMessagePickup();
  EXPECT_EQ(Received(), "");
  EXPECT_TRUE(Exists("ra/NODE1.RA"));
}

}  // namespace
}  // namespace portix
