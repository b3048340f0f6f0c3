// The door as the BBS starts it: the real zonepick binary in a node directory
// of a temporary BBS, its screen read from PORTIX_VIDEO.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "tests/door_process.h"
#include "tools/sample_bbs/caller_record.h"
#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/ra_config_file.h"
#include "tools/sample_bbs/sample_bbs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class DoorSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_bbs::SampleBbsOptions options;
    options.directory = bbs.path();
    ASSERT_TRUE(sample_bbs::WriteSampleBbs(options).ok());
    fs::create_directories(node());
    fs::create_symlink(ZonepickBinary(), door() + "zonepick");
  }

  std::string ra() const { return bbs / "ra/"; }
  std::string door() const { return bbs / "door/"; }
  std::string node() const { return bbs / "node1/"; }

  void WriteConfig(std::uint16_t version = sample_bbs::kConfigVersion, const std::string& name = "CONFIG.RA") {
    sample_bbs::SystemSpec system;
    system.systemPath = ra();
    system.logFileName = ra() + "RA.LOG";
    portix::RaConfig config = sample_bbs::BuildRaConfig(system);
    config.SetU16(portix::ra_config::kConfigVersion, version);
    WriteFile(ra() + name, std::string(reinterpret_cast<const char*>(config.Bytes().data()), config.kSize));
  }
  // EXITINFO.BBS of the given size: the sample caller, then a pattern to the end.
  std::string WriteExitInfo(std::size_t size = portix::ExitInfo::kSize, std::uint16_t timeLimit = 60,
                            std::uint8_t language = 1) {
    sample_bbs::CallerSpec caller;
    caller.timeLimit = timeLimit;
    caller.language = language;
    portix::ExitInfo record = sample_bbs::BuildExitInfo(caller);
    record.setWriteTime("");  // the door's write-back sets it again
    std::string bytes(reinterpret_cast<const char*>(record.Bytes().data()), record.kSize);
    for (std::size_t i = 0; i < 40; ++i) bytes[1400 + i] = static_cast<char>(i + 1);  // unused bytes
    for (std::size_t i = bytes.size(); i < size; ++i) bytes += static_cast<char>(i & 0xFF);
    WriteFile(ra() + "EXITINFO.BBS", bytes);
    return bytes;
  }
  void WritePickerConfigBytes(const std::string& bytes) { WriteFile(door() + "ZONEPICK.CFG", bytes); }
  void WriteGoodPickerConfig() {
    auto record = sample_bbs::BuildPickerConfigRecord({});
    WritePickerConfigBytes(std::string(reinterpret_cast<const char*>(record.Bytes().data()), record.kSize));
  }

  // Each door starts on a screen file of its own. On the screen a door
  // before it left, the test would see at once what it waits for, and its key
  // would reach the new door before the list (the background display takes
  // any key as the one that stops it).
  DoorCommand Command(const std::string& directory, bool withRa = true) {
    fs::remove(screenFile());
    DoorCommand command;
    command.program = door() + "zonepick";
    command.directory = directory;
    command.env["PORTIX_VIDEO"] = screenFile();
    command.env["PORTIX_LOCAL"] = "none";
    if (withRa) command.env["RA"] = ra();
    return command;
  }
  std::string screenFile() const { return bbs / "screen.bin"; }

  // Runs the door until its first list shows, then the sysop leaves it with Esc.
  DoorResult RunAndLeaveTheList(DoorCommand command) {
    fs::remove(bbs / "keys");
    KeysFifo keys(bbs / "keys");
    keys.Attach(command);
    DoorProcess door(command);
    EXPECT_TRUE(WaitForScreen(screenFile(), "<H>elp")) << ScreenFile(screenFile()).Dump();
    EXPECT_TRUE(keys.Type("\x1B"));
    return door.Wait();
  }

  TempDir bbs;
};

TEST_F(DoorSessionTest, NoBbsHalts) {
  fs::remove(ra() + "CONFIG.RA");
  DoorResult result = RunDoor(Command(node(), /*withRa=*/false));
  EXPECT_EQ(result.exitCode, 0);
  ScreenFile screen(screenFile());
  EXPECT_EQ(screen.Row(1), " \xFE No BBS system detected, halting !") << screen.Dump();
  EXPECT_NE(result.err.find("No BBS system detected, halting !"), std::string::npos);
}

TEST_F(DoorSessionTest, ConfigFoundUnderAnyLetterCaseThroughRa) {
  for (const char* name : {"CONFIG.RA", "config.ra", "Config.Ra"}) {
    SCOPED_TRACE(name);
    fs::remove(ra() + "CONFIG.RA");
    fs::remove(ra() + "config.ra");
    fs::remove(ra() + "Config.Ra");
    WriteConfig(sample_bbs::kConfigVersion, name);
    WriteExitInfo();
    WriteGoodPickerConfig();
    DoorResult result = RunAndLeaveTheList(Command(node()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("No BBS system detected"), std::string::npos) << result.err;
  }
}

// A BBS that runs the menu entry itself, without a shell: the door is the
// command, started in the node's directory, and ELEBBS names the system
// directory when RA is not set. A BBS that sets neither runs a two-line
// wrapper that sets RA.
TEST_F(DoorSessionTest, SystemDirectoryNamedByElebbs) {
  WriteConfig();
  WriteExitInfo();
  WriteGoodPickerConfig();
  const std::string wrapper = door() + "run";
  WriteFile(wrapper, "#!/bin/sh\nRA=" + ra() + " exec " + door() + "zonepick \"$@\"\n");
  fs::permissions(wrapper, fs::perms::owner_exec, fs::perm_options::add);
  const struct {
    const char* what;
    std::string program;  // empty: the door itself
    std::map<std::string, std::string> env;
    bool found;
  } cases[] = {
      {"ELEBBS alone", "", {{"ELEBBS", ra()}}, true},
      {"RA before ELEBBS", "", {{"RA", ra()}, {"ELEBBS", node()}}, true},
      {"RA naming no BBS", "", {{"RA", node()}, {"ELEBBS", ra()}}, false},
      {"neither", "", {}, false},
      {"the wrapper", wrapper, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(screenFile());
    DoorCommand command = Command(node(), /*withRa=*/false);
    if (!c.program.empty()) command.program = c.program;
    command.args = {"FILE"};
    command.env.insert(c.env.begin(), c.env.end());
    const DoorResult result = c.found ? RunAndLeaveTheList(command) : RunDoor(command);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("No BBS system detected") == std::string::npos, c.found) << result.err;
  }
}

TEST_F(DoorSessionTest, IncompatibleVersion) {
  WriteConfig(511);
  DoorResult result = RunDoor(Command(ra(), /*withRa=*/false));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(ScreenFile(screenFile()).Contains(" \xFE Incompatible Remote Access version"));
  EXPECT_NE(result.err.find("Incompatible Remote Access version"), std::string::npos);
}

TEST_F(DoorSessionTest, ExitInfoComesBackByteForByte) {
  WriteConfig();
  WriteGoodPickerConfig();
  for (std::size_t size : {std::size_t{2363}, std::size_t{2400}}) {
    SCOPED_TRACE(size);
    const std::string before = WriteExitInfo(size, /*timeLimit=*/0);
    // Esc in the group list: the picker changes nothing.
    DoorResult result = RunAndLeaveTheList(Command(node()));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string after = ReadFile(ra() + "EXITINFO.BBS");
    ASSERT_EQ(after.size(), size);
    for (std::size_t i = 0; i < size; ++i) {
      if (i >= portix::exit_info::kWriteTime && i < portix::exit_info::kWriteTime + 6) continue;
      if (i == portix::exit_info::kTimeLimit) {
        EXPECT_EQ(after[i], 1) << "a time limit of 0 goes back as 1";
        continue;
      }
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    // The write-back time, HH:MM.
    EXPECT_EQ(after[portix::exit_info::kWriteTime], 5);
    EXPECT_EQ(after[portix::exit_info::kWriteTime + 3], ':');
  }
}

// The caller's language goes back to the BBS as the language files allowed:
// a language 0 becomes 1; a language the table lacks falls back to language 1
// and stays as it was; when no record of the table gives a usable .RAL file,
// the door takes its default file and the language goes back as 1, the
// BBS's first language (the BBS knows no language 0). Nothing else of the
// record changes.
TEST_F(DoorSessionTest, TheCallersLanguageGoesBackAsTheLanguageFilesLeftIt) {
  WriteConfig();
  WriteGoodPickerConfig();
  const std::string table = ReadFile(ra() + "LANGUAGE.RA");
  const std::string texts = ReadFile(ra() + "ENGLISH.RAL");
  struct Case {
    const char* what;
    std::uint8_t language;
    bool table;        // ra/LANGUAGE.RA, whose one record names ra/ENGLISH.RAL
    bool texts;        // ra/ENGLISH.RAL
    bool defaultFile;  // ENGLISH.RAL in the node's directory, the default file
    std::uint8_t languageBack;
    bool noFileLogged;
  };
  const Case cases[] = {
      {"the files are there", 1, true, true, false, 1, false},
      {"language 0 means language 1", 0, true, true, false, 1, false},
      {"a language the table lacks", 3, true, true, false, 3, false},
      {"no LANGUAGE.RA", 1, false, true, false, 1, true},
      {"LANGUAGE.RA without its .RAL file", 1, true, false, false, 1, true},
      {"LANGUAGE.RA without its .RAL file, language 0", 0, true, false, false, 1, true},
      {"no LANGUAGE.RA, the default file found", 2, false, true, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(screenFile());
    fs::remove(ra() + "RA.LOG");
    fs::remove(node() + "ENGLISH.RAL");
    WriteFile(ra() + "LANGUAGE.RA", table);
    WriteFile(ra() + "ENGLISH.RAL", texts);
    if (!c.table) fs::remove(ra() + "LANGUAGE.RA");
    if (!c.texts) fs::remove(ra() + "ENGLISH.RAL");
    if (c.defaultFile) WriteFile(node() + "ENGLISH.RAL", texts);
    const std::string before = WriteExitInfo(portix::ExitInfo::kSize, 60, c.language);

    DoorResult result = RunAndLeaveTheList(Command(node()));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string after = ReadFile(ra() + "EXITINFO.BBS");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(static_cast<std::uint8_t>(after[portix::exit_info::kLanguage]), c.languageBack);
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (i == portix::exit_info::kLanguage) continue;
      if (i >= portix::exit_info::kWriteTime && i < portix::exit_info::kWriteTime + 6) continue;
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    const bool logged = ReadFile(ra() + "RA.LOG").find("Unable to open any .RAL file") != std::string::npos;
    EXPECT_EQ(logged, c.noFileLogged);
  }
}

TEST_F(DoorSessionTest, UnreadablePickerConfigShowsTheTextAndTheBbsName) {
  WriteConfig();
  struct Case {
    std::string name;
    std::string bytes;
    bool accepted;
  };
  auto config = sample_bbs::BuildPickerConfigRecord({});
  std::string good(reinterpret_cast<const char*>(config.Bytes().data()), config.kSize);
  std::string noRows = good;
  noRows[0] = 0;
  std::string pastColumn80 = good;
  pastColumn80[6] = 60;  // 60 + 40 columns
  std::string pastRow25 = good;
  pastRow25[7] = 20;
  const Case cases[] = {
      {"35 bytes", good.substr(0, 35), false},
      {"40 bytes", good + "XXXX", true},
      {"no rows", noRows, false},
      {"past column 80", pastColumn80, false},
      {"page indicator past row 25", pastRow25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteExitInfo();
    WritePickerConfigBytes(c.bytes);
    auto start = std::chrono::steady_clock::now();
    DoorResult result = c.accepted ? RunAndLeaveTheList(Command(node())) : RunDoor(Command(node()));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ScreenFile screen(screenFile());
    EXPECT_EQ(screen.Contains("Could not read config file, returning to "), !c.accepted) << screen.Dump();
    // Standard error gets the visible text, without its colour codes.
    EXPECT_EQ(result.err.find("\u25A0 Could not read config file, returning to The Harbour Light BBS\n") !=
                  std::string::npos,
              !c.accepted)
        << result.err;
    if (c.accepted) {
      EXPECT_TRUE(screen.Contains("<H>elp")) << screen.Dump();
    } else {
      EXPECT_GE(took, std::chrono::milliseconds(900)) << "the text stays a second";
    }
    // The caller's record goes back in every case.
    EXPECT_EQ(ReadFile(ra() + "EXITINFO.BBS")[portix::exit_info::kWriteTime], 5);
  }
}

TEST_F(DoorSessionTest, TerminationSignalDuringTheExitWaitHandsTheSessionBack) {
  WriteConfig();
  WritePickerConfigBytes("short");
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    WriteExitInfo();
    DoorProcess door(Command(node()));
    // Wait until the exit text is on the screen, then signal.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ScreenFile(screenFile()).Contains("Could not read config file") &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    door.Signal(sig);
    DoorResult result = door.Wait(std::chrono::seconds(5));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(ra() + "EXITINFO.BBS")[portix::exit_info::kWriteTime], 5);
    fs::remove(screenFile());
  }
}

TEST_F(DoorSessionTest, IoErrorInsideAnOpenedFileIsLoggedAsARunTimeError) {
  WriteConfig();
  WriteExitInfo();
  WriteGoodPickerConfig();
  // This file opens for reading, but reading its first bytes fails.
  fs::remove(ra() + "DORINFO1.DEF");
  fs::create_symlink("/proc/self/mem", ra() + "DORINFO1.DEF");
  DoorResult result = RunDoor(Command(node()));
  EXPECT_EQ(result.exitCode, 100) << result.err;
  const std::string log = ReadFile(ra() + "RA.LOG");
  EXPECT_NE(log.find("Runtime error 100 at "), std::string::npos) << log;
  EXPECT_NE(log.find(" within door, back to the BBS.\r\n"), std::string::npos) << log;
  EXPECT_EQ(ReadFile(ra() + "EXITINFO.BBS")[portix::exit_info::kWriteTime], 5);
}

// The exit handler logs a run-time error, then cannot write the caller's
// record back (another program holds EXITINFO.BBS): it gives up with exit code
// 0, and standard error names the run-time error that was logged.
TEST_F(DoorSessionTest, RunTimeErrorThenARecordThatCannotBeWrittenBack) {
  WriteConfig();
  WriteExitInfo();
  fs::remove(ra() + "DORINFO1.DEF");
  fs::create_symlink("/proc/self/mem", ra() + "DORINFO1.DEF");
  const int held = open((ra() + "EXITINFO.BBS").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_RDLCK;  // reading stays possible, writing is denied
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_OFD_SETLK, &lock), 0);

  DoorResult result = RunDoor(Command(node()));
  close(held);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("Error while opening: "), std::string::npos) << result.err;
  const std::size_t reported = result.err.find("Runtime error ");
  ASSERT_NE(reported, std::string::npos) << result.err;
  EXPECT_EQ(result.err.substr(reported, 18), "Runtime error 100 ") << result.err;
  const std::string log = ReadFile(ra() + "RA.LOG");
  EXPECT_NE(log.find(result.err.substr(reported, 28)), std::string::npos) << log << result.err;
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// A system moved over from DOS keeps its DOS paths in CONFIG.RA: the drive
// stands for a directory of PORTIX_DRIVE_C and the names match in any case.
TEST_F(DoorSessionTest, DosPathsInTheConfigurationLeadToTheSystem) {
  sample_bbs::SystemSpec system;
  system.systemPath = "C:\\RA\\";
  system.logFileName = "C:\\RA\\RA*N.LOG";
  portix::RaConfig config = sample_bbs::BuildRaConfig(system);
  WriteFile(ra() + "CONFIG.RA", std::string(reinterpret_cast<const char*>(config.Bytes().data()), config.kSize));
  WriteExitInfo();
  WriteGoodPickerConfig();
  // This file opens, but reading it fails: the run-time error goes to the log.
  fs::remove(ra() + "DORINFO1.DEF");
  fs::create_symlink("/proc/self/mem", ra() + "DORINFO1.DEF");

  DoorCommand command = Command(ra(), /*withRa=*/false);
  command.env["PORTIX_DRIVE_C"] = bbs.path();
  DoorResult result = RunDoor(command);
  EXPECT_EQ(result.exitCode, 100) << result.err;
  EXPECT_EQ(ReadFile(ra() + "EXITINFO.BBS")[portix::exit_info::kWriteTime], 5);
  EXPECT_NE(ReadFile(ra() + "RA1.LOG").find("Runtime error 100 at "), std::string::npos);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// A CONFIG.RA that ends before its log file name leaves the door's own log,
// PORTIX.LOG in the program's directory, however long that directory's path.
TEST_F(DoorSessionTest, DefaultLogKeepsTheWholePathOfTheProgramsDirectory) {
  WriteConfig();
  std::string config = ReadFile(ra() + "CONFIG.RA");
  WriteFile(ra() + "CONFIG.RA", config.substr(0, portix::ra_config::kLogFileName));
  WriteExitInfo();
  const std::string deepDoor = bbs / "doors/a-door-directory-whose-path-runs-past-sixty-characters/";
  fs::create_directories(deepDoor);
  fs::create_symlink(ZonepickBinary(), deepDoor + "zonepick");
  ASSERT_GT(deepDoor.size() + 10, 60u);
  // A file that opens but cannot be read: the run-time error is logged.
  fs::remove(ra() + "DORINFO1.DEF");
  fs::create_symlink("/proc/self/mem", ra() + "DORINFO1.DEF");

  DoorCommand command = Command(node());
  command.program = deepDoor + "zonepick";
  DoorResult result = RunDoor(command);
  EXPECT_EQ(result.exitCode, 100) << result.err;
  EXPECT_NE(ReadFile(deepDoor + "PORTIX.LOG").find("Runtime error 100 at "), std::string::npos);
}

}  // namespace
}  // namespace e2e
