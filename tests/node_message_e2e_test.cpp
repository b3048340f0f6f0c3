// Messages that other nodes leave for this one: a real door (showfile) on a
// multi-line sample BBS finds NODE1.RA when it clears the screen at its
// start, shows it and deletes it. The caller is on a pseudo-terminal, the
// sysop's keys come through a PORTIX_KEYS FIFO.
//
// Another caller can write such a message, so it shows with its colours and
// the caller's data, but nothing in it may act: no command, no file of the
// machine, no hang-up.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/caller_lines.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kAltF2 = "\x1b[1;3Q";

class NodeMessageE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_bbs::SampleBbsOptions options;
    options.directory = bbs.path();
    options.baudRate = 38400;
    options.multiLine = true;
    options.textCommandsAllowed = true;  // the BBS's own texts may run commands
    options.functionKeyCommands[1] = "#" + (bbs / "news.txt");
    sample_bbs::SampleBbs written;
    const sample_bbs::WriteStatus status = sample_bbs::WriteSampleBbs(options, written);
    ASSERT_TRUE(status.ok()) << status.message();
    nodeDir = written.nodeDir.string();
    systemDir = written.systemDir.string();
    fs::create_symlink(BuildDir() + "/examples/showfile", written.doorDir / "showfile");
    program = (written.doorDir / "showfile").string();
    WriteFile(bbs / "secret.txt", "TOP SECRET");
    WriteFile(bbs / "show.txt", "the door's own screen, press a key");
    const std::string script = bbs / "cmd.sh";
    WriteFile(script, "#!/bin/sh\ntouch " + (bbs / "ran") + "\nprintf 'from the command'\n");
    chmod(script.c_str(), 0755);
  }

  DoorCommand Command() {
    DoorCommand command;
    command.program = program;
    command.args = {bbs / "show.txt"};
    command.directory = nodeDir;
    command.env["RA"] = systemDir;
    command.env["PORTIX_LOCAL"] = "none";
    keys.Attach(command);
    caller.Attach(command);
    return command;
  }
  std::string message() const { return systemDir + "/NODE1.RA"; }

  TempDir bbs;
  std::string nodeDir;
  std::string systemDir;
  std::string program;
  KeysFifo keys{bbs / "keys"};
  PtyCaller caller;
};

TEST_F(NodeMessageE2eTest, AMessageShowsItsColoursAndDataButNothingInItActs) {
  const std::string secret = bbs / "secret.txt";
  const std::string command = bbs / "cmd.sh";
  WriteFile(message(), "\x0b[1EFrom node 2 to \x06" "A\r\n"
                       "file: \x0b!" + secret + "| command: \x18" + command + "| hang-up: \x0bX end\r\n");

  DoorProcess door(Command());
  caller.CloseDoorEnd();
  const std::string received = ReadUntil(caller.fd(), "press a key");
  ASSERT_TRUE(Send(caller.fd(), "k"));
  EXPECT_EQ(door.Wait().exitCode, 0);

  EXPECT_NE(received.find("\x1b[1;33;44mFrom node 2 to Ann Fletcher\r\nfile:  command:  hang-up:  end\r\n"),
            std::string::npos)
      << ::testing::PrintToString(received);
  EXPECT_EQ(received.find("TOP SECRET"), std::string::npos);
  EXPECT_EQ(received.find(secret), std::string::npos);
  EXPECT_EQ(received.find(command), std::string::npos);
  EXPECT_EQ(received.find("from the command"), std::string::npos);
  EXPECT_FALSE(fs::exists(bbs / "ran"));
  // The line stayed up: the door went on to its own screen.
  EXPECT_NE(received.find("the door's own screen, press a key"), std::string::npos);
  EXPECT_FALSE(fs::exists(message()));
}

TEST_F(NodeMessageE2eTest, TheSysopsCommandDuringAMessageActsAndTheMessageStillDoesNot) {
  // The message waits for Enter with a file request open; the sysop's Alt+F2
  // shows a text file of his that asks for another file.
  WriteFile(bbs / "news.txt", "news (\x0b!" + (bbs / "inner.txt") + "|) end of news");
  WriteFile(bbs / "inner.txt", "inner part");
  WriteFile(message(), "wait \x0b!" + (bbs / "secret.txt") + "\x01|after\r\n");

  DoorProcess door(Command());
  caller.CloseDoorEnd();
  std::string received = ReadUntil(caller.fd(), "wait ");
  ASSERT_TRUE(keys.Type(kAltF2));
  received += ReadUntil(caller.fd(), "end of news");
  // Enter for the message's wait, again until it is taken: the end of the
  // sysop's display drops the keys typed meanwhile.
  for (int i = 0; i < 100 && received.find("press a key") == std::string::npos; ++i) {
    ASSERT_TRUE(Send(caller.fd(), "\r"));
    ASSERT_TRUE(ReadFor(caller.fd(), 100, received));
  }
  EXPECT_EQ(door.Wait(KeepPressing(caller.fd(), "k")).exitCode, 0);

  EXPECT_NE(received.find("news (inner part) end of news"), std::string::npos) << ::testing::PrintToString(received);
  EXPECT_EQ(received.find("TOP SECRET"), std::string::npos);
  EXPECT_NE(received.find("the door's own screen, press a key"), std::string::npos);
}

}  // namespace
}  // namespace e2e
