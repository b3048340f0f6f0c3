// Every way the door's start can fail, on a real BBS: the caller's and the
// sysop's screens keep their texts, and the BBS's log (once CONFIG.RA has
// named it) and standard error say why, with the file and the system's
// reason. The door's unknown words are named in the log, and it goes on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "door/session/exit_info.h"
#include "door/session/ra_config.h"
#include "platform/unprivileged_testing.h"
#include "tests/door_process.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

void SetU16(const std::string& path, std::size_t at, std::uint16_t value) {
  std::string bytes = ReadFile(path);
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
  WriteFile(path, bytes);
}

// A sample BBS of a local caller (drop files in the system directory), the
// door linked into its directory.
struct Bbs {
  Bbs() {
    sample_bbs::SampleBbsOptions options;
    options.directory = dir.path();
    ok = sample_bbs::WriteSampleBbs(options, written).ok();
    fs::create_symlink(ZonepickBinary(), written.doorDir / "zonepick");
    ra = written.systemDir.string();
    door = written.doorDir.string();
    command.program = door + "/zonepick";
    command.directory = ra;
    command.env = {{"RA", ra}, {"PORTIX_LOCAL", "none"}, {"PORTIX_VIDEO", screen()}};
  }
  std::string screen() const { return dir / "screen.bin"; }
  std::string log() const { return ReadFile(ra + "/RA.LOG"); }

  // As the user "nobody" when the tests run as root, so that permissions
  // count: the whole BBS becomes his.
  void RunChecked(bool unprivileged, const std::function<void()>& check) const {
    if (!unprivileged) return check();
    if (geteuid() == 0) {
      if (const passwd* nobody = getpwnam("nobody")) {
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
          lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid);
        }
      }
    }
    platform::RunAsUnprivilegedUser({dir.path()}, check);
  }

  TempDir dir;
  sample_bbs::SampleBbs written;
  bool ok = false;
  std::string ra;
  std::string door;
  DoorCommand command;
};

struct Case {
  std::string what;
  std::function<void(Bbs&)> arrange;  // breaks the BBS
  bool unprivileged;
  std::string shown;  // the text on the sysop's screen, as it always was
  // The line that says why, given the BBS; the log has it when `logged`,
  // standard error always.
  std::function<std::string(const Bbs&)> why;
  bool logged;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bbs bbs;
    ASSERT_TRUE(bbs.ok);
    c.arrange(bbs);
    const std::string why = c.why(bbs) + "; back to the BBS.";
    bbs.RunChecked(c.unprivileged, [&] {
      const DoorResult result = RunDoor(bbs.command);
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_TRUE(ScreenFile(bbs.screen()).Contains(c.shown)) << ScreenFile(bbs.screen()).Dump();
      EXPECT_NE(result.err.find(why + "\n"), std::string::npos) << result.err;
      const std::string log = bbs.log();
      EXPECT_EQ(log.find(" " + why + "\r\n") != std::string::npos, c.logged) << log;
      // A door that knows no BBS log writes no log of its own.
      EXPECT_FALSE(fs::exists(bbs.door + "/PORTIX.LOG"));
    });
  }
}

TEST(StartupFailureE2eTest, TheKitsFailuresSayWhy) {
  const std::vector<Case> cases = {
      {"no CONFIG.RA here, and no RA",
       [](Bbs& b) {
         fs::remove(b.ra + "/CONFIG.RA");
         b.command.env.erase("RA");
       },
       false, " \xFE No BBS system detected, halting !",
       [](const Bbs& b) { return "CONFIG.RA: not in " + b.ra + ", and RA is not set"; }, false},
      {"no CONFIG.RA here nor where RA says",
       [](Bbs& b) {
         fs::remove(b.ra + "/CONFIG.RA");
         b.command.directory = b.door;
       },
       false, " \xFE No BBS system detected, halting !",
       [](const Bbs& b) { return "CONFIG.RA: not in " + b.door + " nor in " + b.ra + " (RA)"; }, false},
      {"CONFIG.RA that cannot be read", [](Bbs& b) { chmod((b.ra + "/CONFIG.RA").c_str(), 0200); }, true,
       " \xFE No BBS system detected, halting !",
       [](const Bbs& b) { return "CONFIG.RA " + b.ra + "/CONFIG.RA: not readable: Permission denied"; }, false},
      {"CONFIG.RA of RemoteAccess before 2.00",
       [](Bbs& b) { SetU16(b.ra + "/CONFIG.RA", portix::ra_config::kConfigVersion, 511); }, false,
       " \xFE Incompatible Remote Access version",
       [](const Bbs& b) { return "CONFIG.RA " + b.ra + "/CONFIG.RA: version 511, older than RemoteAccess 2.00's 512"; },
       true},
      {"CONFIG.RA of RemoteAccess before 2.00 where ELEBBS says",
       [](Bbs& b) {
         SetU16(b.ra + "/CONFIG.RA", portix::ra_config::kConfigVersion, 511);
         b.command.env.erase("RA");
         b.command.env["ELEBBS"] = b.ra;
         b.command.directory = b.door;
       },
       false, " \xFE Incompatible Remote Access version",
       [](const Bbs& b) { return "CONFIG.RA " + b.ra + "/CONFIG.RA: version 511, older than RemoteAccess 2.00's 512"; },
       true},
      {"no CONFIG.RA here nor where ELEBBS says",
       [](Bbs& b) {
         fs::remove(b.ra + "/CONFIG.RA");
         b.command.env.erase("RA");
         b.command.env["ELEBBS"] = b.ra;
         b.command.directory = b.door;
       },
       false, " \xFE No BBS system detected, halting !",
       [](const Bbs& b) { return "CONFIG.RA: not in " + b.door + " nor in " + b.ra + " (ELEBBS)"; }, false},
      {"no EXITINFO.BBS", [](Bbs& b) { fs::remove(b.ra + "/EXITINFO.BBS"); }, false,
       "\xFE Error opening EXITINFO.BBS! (READ)",
       [](const Bbs& b) { return "EXITINFO.BBS " + b.ra + "/EXITINFO.BBS: No such file or directory"; }, true},
      {"EXITINFO.BBS that cannot be read", [](Bbs& b) { chmod((b.ra + "/EXITINFO.BBS").c_str(), 0200); }, true,
       "\xFE Error opening EXITINFO.BBS! (READ)",
       [](const Bbs& b) { return "EXITINFO.BBS " + b.ra + "/EXITINFO.BBS: not readable: Permission denied"; }, true},
      {"the caller's line that does not open",
       [](Bbs& b) {
         SetU16(b.ra + "/EXITINFO.BBS", portix::exit_info::kBaudRate, 38400);
         b.command.env["PORTIX_PORT"] = "fd:9";
       },
       false, "Unable to initialize fossil driver!!",
       [](const Bbs&) { return std::string("The caller's line (PORTIX_PORT=fd:9): descriptor 9 is not open"); }, true},
  };
  RunCases(cases);
}

// Another program holds EXITINFO.BBS, locked against the door's read.
TEST(StartupFailureE2eTest, ARecordInUseElsewhereIsSaidToBe) {
  Bbs bbs;
  ASSERT_TRUE(bbs.ok);
  const int held = open((bbs.ra + "/EXITINFO.BBS").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_OFD_SETLK, &lock), 0);
  const DoorResult result = RunDoor(bbs.command);
  close(held);
  EXPECT_EQ(result.exitCode, 0);
  const std::string why = "EXITINFO.BBS " + bbs.ra + "/EXITINFO.BBS: in use by another program; back to the BBS.";
  EXPECT_NE(bbs.log().find(why + "\r\n"), std::string::npos) << bbs.log();
  EXPECT_NE(result.err.find(why + "\n"), std::string::npos) << result.err;
}

TEST(StartupFailureE2eTest, ThePickersFailuresSayWhy) {
  const std::string config = "Could not read config file, returning to The Harbour Light BBS";
  const std::vector<Case> cases = {
      {"no ZONEPICK.CFG", [](Bbs& b) { fs::remove(b.door + "/ZONEPICK.CFG"); }, false, config,
       [](const Bbs& b) { return "ZONEPICK.CFG " + b.door + "/ZONEPICK.CFG: No such file or directory"; }, true},
      {"a short ZONEPICK.CFG",
       [](Bbs& b) { WriteFile(b.door + "/ZONEPICK.CFG", ReadFile(b.door + "/ZONEPICK.CFG").substr(0, 35)); }, false,
       config,
       [](const Bbs& b) {
         return "ZONEPICK.CFG " + b.door + "/ZONEPICK.CFG: 35 bytes, shorter than the 36 bytes the door reads";
       },
       true},
      {"a read-only ZONEPICK.CFG", [](Bbs& b) { chmod((b.door + "/ZONEPICK.CFG").c_str(), 0444); }, true, config,
       [](const Bbs& b) { return "ZONEPICK.CFG " + b.door + "/ZONEPICK.CFG: not writable: Permission denied"; }, true},
      {"a list past column 80",
       [](Bbs& b) {
         std::string bytes = ReadFile(b.door + "/ZONEPICK.CFG");
         bytes[6] = 60;  // the list's column: 60 + 40 columns
         WriteFile(b.door + "/ZONEPICK.CFG", bytes);
       },
       false, config,
       [](const Bbs& b) {
         return "ZONEPICK.CFG " + b.door +
                "/ZONEPICK.CFG: the list does not fit the 80 x 25 screen: 12 rows of 40 columns at column 60, row "
                "7, the page indicator on row 20";
       },
       true},
      {"no FGROUPS.RA", [](Bbs& b) { fs::remove(b.ra + "/FGROUPS.RA"); }, false,
       "Could not read groups file, returning to The Harbour Light BBS",
       [](const Bbs& b) { return "FGROUPS.RA " + b.ra + "/FGROUPS.RA: No such file or directory"; }, true},
      {"no MESSAGES.RA for MAIL AREA",
       [](Bbs& b) {
         fs::remove(b.ra + "/MESSAGES.RA");
         b.command.args = {"MAIL", "AREA"};
       },
       false, "Could not read area file, returning to The Harbour Light BBS",
       [](const Bbs& b) { return "MESSAGES.RA " + b.ra + "/MESSAGES.RA: No such file or directory"; }, true},
  };
  RunCases(cases);
}

// Words the door does not know are named in the log as they were written,
// each on a line of its own, and the door goes on with the words it knows.
TEST(StartupFailureE2eTest, UnknownWordsAreLoggedAndTheDoorGoesOn) {
  Bbs bbs;
  ASSERT_TRUE(bbs.ok);
  fs::remove(bbs.ra + "/MESSAGES.RA");  // MAIL AREA ends at once, at the message areas
  bbs.command.args = {"MIAL", "/mail", "area", "--help", "two\nlines"};
  const DoorResult result = RunDoor(bbs.command);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(ScreenFile(bbs.screen()).Contains("Could not read area file")) << ScreenFile(bbs.screen()).Dump();
  const std::string log = bbs.log();
  for (const char* line : {" Unknown word MIAL ignored.\r\n", " Unknown word --help ignored.\r\n",
                           " Unknown word two?lines ignored.\r\n"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(log.find("/mail"), std::string::npos) << log;
  EXPECT_EQ(log.find("area ignored"), std::string::npos) << log;
}

}  // namespace
}  // namespace e2e
