#include "door/session/door32_sys.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "door/session/door_session.h"
#include "door/session/drop_files.h"
#include "door/session/session_testing.h"

namespace portix {
namespace {

using testing::TempBbsDir;

class Door32SysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSession();
    // A caller's line as a BBS hands it: one end of a socket.
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    openFd = ends[0];
    otherEnd = ends[1];
  }
  void TearDown() override {
    close(openFd);
    close(otherEnd);
  }

  // The eleven lines, CR LF after each.
  static std::string Lines(const std::string& type, const std::string& fd, const std::string& speed,
                           const std::string& emulation, const std::string& minutes = "45") {
    std::string text;
    for (const std::string& line : {type, fd, speed, std::string("Harbour BBS 2.1"), std::string("17"),
                                    std::string("Ann Fletcher"), std::string("annie"), std::string("50"), minutes,
                                    emulation, std::string("3")}) {
      text += line + "\r\n";
    }
    return text;
  }

  Door32Sys Read(const std::string& name, const std::string& bytes) {
    bbs.Write(name, bytes);
    const Door32Read read = ReadDoor32Sys(bbs.dir() + name);
    EXPECT_TRUE(read.file) << read.error;
    return read.file.value_or(Door32Sys{});
  }

  TempBbsDir bbs;
  int openFd = -1;
  int otherEnd = -1;
};

TEST_F(Door32SysTest, TheCallerAndHisLineGoIntoTheSession) {
  const std::string fd = std::to_string(openFd);
  const Door32Sys file = Read("DOOR32.SYS", Lines("2", fd, "38400", "1") + "a twelfth line is not read\r\n");
  EXPECT_EQ(file.line, Door32Line::Telnet);
  EXPECT_EQ(file.descriptor, openFd);
  EXPECT_EQ(file.bbsName, "Harbour BBS 2.1");

  StartSessionFromDoor32Sys(file);
  const DoorSession& s = Session();
  const ExitInfo& e = s.exitInfo;
  EXPECT_EQ(e.userName(), "Ann Fletcher");
  EXPECT_EQ(e.handle(), "annie");
  EXPECT_EQ(e.security(), 50);
  EXPECT_EQ(e.timeLimit(), 45);
  EXPECT_EQ(e.baudRate(), 38400);
  EXPECT_EQ(e.I16(exit_info::kUserRecord), 17);
  EXPECT_EQ(e.statusPage(), 1);
  EXPECT_EQ(s.nodeNumber, 3);
  EXPECT_EQ(s.callerLine, "telnet:" + fd);
  EXPECT_TRUE(s.exitInfoLoaded);
  EXPECT_EQ(s.raConfig.bbsName(), "Harbour BBS 2.1");
  // Nothing the file does not give is made up: the rest of the record is zero.
  ExitInfo expected;
  expected.setUserName("Ann Fletcher");
  expected.setHandle("annie");
  expected.setSecurity(50);
  expected.setTimeLimit(45);
  expected.setBaudRate(38400);
  expected.setUserRecord(17);
  expected.setStatusPage(1);
  expected.setAttribute(0x08);
  EXPECT_EQ(e, expected);
}

TEST_F(Door32SysTest, LineSpeedAndTerminal) {
  const std::string fd = std::to_string(openFd);
  const struct {
    std::string type, speed, emulation;
    std::string callerLine;
    std::uint16_t baudRate;
    bool ansi, avatar, rip;
  } cases[] = {
      {"0", "38400", "1", "", 0, true, false, false},  // the local line: no speed, no line
      {"1", "19200", "0", "fd:" + fd, 19200, false, false, false},
      {"2", "115200", "2", "telnet:" + fd, 65535, false, true, false},  // beyond the record's field
      {"2", "0", "3", "telnet:" + fd, 65535, true, false, true},        // a line's speed is never the local 0
      {"2", "2400", "4", "telnet:" + fd, 2400, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + c.type + ", speed " + c.speed + ", emulation " + c.emulation);
    ResetSession();
    StartSessionFromDoor32Sys(Read("DOOR32.SYS", Lines(c.type, fd, c.speed, c.emulation)));
    const DoorSession& s = Session();
    EXPECT_EQ(s.callerLine, c.callerLine);
    EXPECT_EQ(s.exitInfo.baudRate(), c.baudRate);
    EXPECT_EQ(s.ansi, c.ansi);
    EXPECT_EQ((s.exitInfo.attribute() & 0x08) != 0, c.ansi);
    EXPECT_EQ(s.avatar, c.avatar);
    EXPECT_EQ((s.exitInfo.attribute2() & 0x02) != 0, c.avatar);
    EXPECT_EQ(s.exitInfo.ripMode(), c.rip);
  }
}

TEST_F(Door32SysTest, TheFileAsBbsesWriteIt) {
  // Any letter case of the name, LF line ends, blanks around the numbers, no
  // line end after the last line, a local line's descriptor of -1.
  std::string text = Lines("0", "-1", " 57600 ", "1", "0");
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
  text.pop_back();
  bbs.Write("door32.sys", text);
  const Door32Read read = ReadDoor32Sys(bbs.dir() + "DOOR32.SYS");
  ASSERT_TRUE(read.file) << read.error;
  EXPECT_EQ(read.file->speed, 57600u);
  EXPECT_EQ(read.file->node, 3);
  StartSessionFromDoor32Sys(*read.file);
  EXPECT_EQ(Session().exitInfo.timeLimit(), 1) << "no minutes left counts as one, as in EXITINFO.BBS";

  const std::string many = Lines("0", "0", "0", "1", "99999");
  StartSessionFromDoor32Sys(Read("DOOR32.SYS", many));
  EXPECT_EQ(Session().exitInfo.timeLimit(), 65535);
}

TEST_F(Door32SysTest, NoEXITINFOIsReadOrWritten) {
  StartSessionFromDoor32Sys(Read("DOOR32.SYS", Lines("0", "0", "0", "1")));
  DoorSession& s = Session();
  s.startFromDoor32Sys = true;
  s.exitInfoPath = bbs.dir() + "EXITINFO.BBS";
  bbs.Write("EXITINFO.BBS", std::string(ExitInfo::kSize, 'x'));
  s.exitInfo.setFileArea(12);
  const ExitInfo before = s.exitInfo;
  WriteExitInfo();
  ReadExitInfo();
  EXPECT_EQ(bbs.Read("EXITINFO.BBS"), std::string(ExitInfo::kSize, 'x'));
  EXPECT_EQ(s.exitInfo, before);
}

TEST_F(Door32SysTest, ABbsConfigurationKeepsItsName) {
  Session().configLoaded = true;
  Session().raConfig.setBbsName("The Harbour Light BBS");
  StartSessionFromDoor32Sys(Read("DOOR32.SYS", Lines("0", "0", "0", "1")));
  EXPECT_EQ(Session().raConfig.bbsName(), "The Harbour Light BBS");
}

}  // namespace
}  // namespace portix
