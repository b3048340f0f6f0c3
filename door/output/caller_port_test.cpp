#include "door/output/caller_port.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "door/session/door_session.h"
#include "platform/port.h"
#include "platform/wait.h"

namespace portix {
namespace {

// A remote session whose line is one end of a socket pair.
class CallerPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSession();
    Session().exitInfo.SetText(exit_info::kUserName, 35, "Test Caller");
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    setenv("PORTIX_PORT", ("fd:" + std::to_string(fds_[0])).c_str(), 1);
  }
  void TearDown() override {
    ClosePort();
    SetPort(kNoPort);
    unsetenv("PORTIX_PORT");
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  std::string Received() {
    std::string got;
    char buffer[256];
    ssize_t n;
    while ((n = recv(fds_[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0) got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }
  void Open() {
    SetPort(0);
    OpenPort();
  }
  void CallerSends(std::string_view text) { ASSERT_EQ(write(fds_[1], text.data(), text.size()), ssize_t(text.size())); }
  void CallerHangsUp() {
    close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(CallerPortTest, WithoutAPortEveryOperationIsHarmless) {
  SetPort(kNoPort);
  OpenPort();
  EXPECT_EQ(PortStatus(), 0);
  EXPECT_FALSE(CarrierPresent());
  EXPECT_FALSE(CharReceived());
  EXPECT_EQ(ReceiveChar(), 0);
  SendText("lost");
  SendChar('x');
  WaitOutputDrained();
  PurgeOutput();
  SetDTR(false);
  EXPECT_EQ(PortInputFd(), -1);
  CallerSends("k");
  EXPECT_EQ(Received(), "");
}

TEST_F(CallerPortTest, CharactersGoBothWays) {
  Open();
  EXPECT_TRUE(CarrierPresent());
  SendText("hello ");
  SendChar('!');
  PushOutput();
  EXPECT_EQ(Received(), "hello !");
  EXPECT_FALSE(CharReceived());
  CallerSends("yo");
  EXPECT_EQ(ReceiveChar(), 'y');  // waits for it
  EXPECT_TRUE(CharReceived());
  EXPECT_EQ(ReceiveChar(), 'o');
  EXPECT_EQ(PortStatus() & (kStatusCarrier | kStatusTransmitEmpty), kStatusCarrier | kStatusTransmitEmpty);
}

TEST_F(CallerPortTest, LocalModeSendsNothingButStillSeesCarrier) {
  Open();
  Session().localMode = true;
  SendText("secret");
  EXPECT_EQ(Received(), "");
  EXPECT_TRUE(CarrierPresent());
}

TEST_F(CallerPortTest, OutputGathersUntilABlockWaitsOrTheProgramWaits) {
  Open();
  const std::uint64_t writesAtStart = LineWrites();
  const std::string block(platform::kSendGatherSize - 1, 'x');
  SendText(block);
  EXPECT_EQ(Received(), "");
  SendChar('y');  // now a block waits: it goes in one write
  EXPECT_EQ(Received(), block + "y");
  EXPECT_EQ(LineWrites(), writesAtStart + 1);

  // Whatever waits goes out before the program sleeps, and at a look with
  // PortStatus, but not at a look for keys or carrier.
  SendText("a");
  EXPECT_TRUE(CarrierPresent());
  EXPECT_FALSE(CharReceived());
  EXPECT_EQ(Received(), "");
  platform::DelayMs(1);
  EXPECT_EQ(Received(), "a");
  SendText("b");
  PortStatus();
  EXPECT_EQ(Received(), "b");
  SendText("c");
  SetDTR(false);
  EXPECT_EQ(Received(), "c");
}

TEST_F(CallerPortTest, DeferredTextIsJudgedWhenTheLastDeferralEnds) {
  Open();
  {
    SendDeferral outer;
    SendText(std::string(platform::kSendGatherSize, 'a'));
    {
      SendDeferral inner;
      SendText("b");
    }
    EXPECT_EQ(Received(), "");
  }
  EXPECT_EQ(Received(), std::string(platform::kSendGatherSize, 'a') + "b");
}

TEST_F(CallerPortTest, ClosingThePortSendsWhatWaits) {
  Open();
  SendText("bye");
  ClosePort();
  EXPECT_EQ(Received(), "bye");
}

TEST_F(CallerPortTest, HangUpEndsCarrierAndDropsOutput) {
  Open();
  CallerHangsUp();
  EXPECT_FALSE(CarrierPresent());
  SendText(std::string(1 << 20, 'x'));  // returns at once
  WaitOutputDrained();
  EXPECT_EQ(ReceiveChar(), 0);
}

TEST_F(CallerPortTest, DroppingDtrHangsUp) {
  Open();
  SetDTR(false);
  EXPECT_FALSE(CarrierPresent());
}

TEST_F(CallerPortTest, StartRemoteOpensComPortMinusOneForARemoteCaller) {
  Session().comPort = 2;
  StartRemote();
  EXPECT_EQ(PortNumber(), 1);
  EXPECT_TRUE(CarrierPresent());
}

TEST_F(CallerPortTest, StartRemoteLeavesLocalAndNamelessSessionsWithoutAPort) {
  Session().comPort = 2;
  Session().localMode = true;
  StartRemote();
  EXPECT_EQ(PortNumber(), kNoPort);
  EXPECT_FALSE(CallerOnStandardStreams());

  Session().localMode = false;
  Session().exitInfo.SetText(exit_info::kUserName, 35, "");
  StartRemote();
  EXPECT_EQ(PortNumber(), kNoPort);
}

TEST_F(CallerPortTest, CallerOnStandardStreamsFollowsTheSetting) {
  const std::pair<const char*, bool> cases[] = {
      {"stdio", true}, {"", true}, {"fd:0", true}, {"telnet:1", true}, {"fd:5", false}, {"serial", false},
  };
  for (const auto& [setting, onStdio] : cases) {
    setenv("PORTIX_PORT", setting, 1);
    EXPECT_EQ(CallerOnStandardStreams(), onStdio) << setting;
  }
  unsetenv("PORTIX_PORT");
  EXPECT_TRUE(CallerOnStandardStreams());
}

TEST_F(CallerPortTest, ALineThatCannotBeOpenedEndsTheProgram) {
  setenv("PORTIX_PORT", "fd:987", 1);
  EXPECT_EXIT(Open(), ::testing::ExitedWithCode(0), "Unable to initialize fossil driver!!");
}

}  // namespace
}  // namespace portix
