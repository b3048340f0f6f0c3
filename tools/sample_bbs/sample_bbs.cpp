#include "tools/sample_bbs/sample_bbs.h"

#include <system_error>

#include "tools/sample_bbs/area_files.h"
#include "tools/sample_bbs/background_screen.h"
#include "tools/sample_bbs/caller_record.h"
#include "tools/sample_bbs/dor_info_file.h"
#include "tools/sample_bbs/field_check.h"
#include "tools/sample_bbs/group_file.h"
#include "tools/sample_bbs/language_table.h"
#include "tools/sample_bbs/message_base_files.h"
#include "tools/sample_bbs/picker_config_file.h"
#include "tools/sample_bbs/ra_config_file.h"
#include "tools/sample_bbs/ral_file.h"
#include "tools/sample_bbs/sample_content.h"
#include "tools/sample_bbs/user_on_file.h"

namespace sample_bbs {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPathMax = 60;
constexpr std::size_t kUserNameMax = 35;
constexpr char kLanguageFile[] = "ENGLISH.RAL";

WriteStatus MakeDirectory(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) return WriteStatus::Error("cannot create " + path.string() + ": " + error.message());
  return WriteStatus::Ok();
}

// Collects the files written and stops at the first failure.
class Writer {
 public:
  explicit Writer(SampleBbs& written) : written_(written) {}

  template <typename WriteFunction>
  void Write(const fs::path& path, WriteFunction write) {
    if (!status_.ok()) return;
    status_ = write(path);
    if (status_.ok()) written_.files.push_back(path);
  }
  const WriteStatus& status() const { return status_; }

 private:
  SampleBbs& written_;
  WriteStatus status_ = WriteStatus::Ok();
};

}  // namespace

WriteStatus WriteSampleBbs(const SampleBbsOptions& options, SampleBbs& written) {
  std::error_code error;
  fs::path root = fs::absolute(options.directory, error);
  if (error) return WriteStatus::Error("cannot resolve " + options.directory.string() + ": " + error.message());
  root = root.lexically_normal();
  if (!root.has_filename()) root = root.parent_path();  // drop a trailing separator

  written = SampleBbs{};
  written.systemDir = root / "ra";
  written.doorDir = root / "door";
  written.nodeDir = options.multiLine ? root / "node1" : written.systemDir;

  // The BBS stores directories with their separator at the end.
  const std::string systemPath = written.systemDir.string() + "/";
  SystemSpec system{
      .systemPath = systemPath,
      .bbsName = options.bbsName,
      .logFileName = systemPath + "RA.LOG",
      .displayFileDir = systemPath + "txtfiles/",
      .msgBasePath = systemPath + "msgbase/",
      .multiLine = options.multiLine,
      .textCommandsAllowed = options.textCommandsAllowed,
      .functionKeyCommands = options.functionKeyCommands,
  };
  const LanguageSpec english{"English", systemPath + kLanguageFile, system.displayFileDir};
  for (const FieldCheck& check : {FieldCheck{"system path", system.systemPath, kPathMax},
                                  FieldCheck{"log file name", system.logFileName, kPathMax},
                                  FieldCheck{"display file directory", system.displayFileDir, kPathMax},
                                  FieldCheck{"message base path", system.msgBasePath, kPathMax},
                                  FieldCheck{".RAL path", english.ralPath, kPathMax},
                                  FieldCheck{"BBS name", options.bbsName, portix::ra_config::kBbsNameMax},
                                  FieldCheck{"caller name", options.callerName, kUserNameMax}}) {
    if (WriteStatus status = CheckFits(check); !status.ok()) return status;
  }

  for (const fs::path& dir : {written.systemDir, written.systemDir / "txtfiles", written.systemDir / "msgbase",
                              written.doorDir, written.nodeDir}) {
    if (WriteStatus status = MakeDirectory(dir); !status.ok()) return status;
  }

  CallerSpec caller;
  caller.userName = options.callerName;
  caller.baudRate = options.baudRate;
  caller.security = options.security;
  caller.ansi = options.ansi;
  caller.avatar = options.avatar;
  caller.language = options.language;
  caller.timeLimit = options.timeLimit;

  DorInfoSpec dorInfo;
  dorInfo.bbsName = options.bbsName;
  dorInfo.baudRate = options.baudRate;
  dorInfo.callerName = caller.userName;
  dorInfo.location = caller.location;
  dorInfo.graphics = options.avatar ? 2 : options.ansi ? 1 : 0;
  dorInfo.security = options.security;
  dorInfo.minutesLeft = options.timeLimit;

  const PickerConfigSpec picker;
  const fs::path& ra = written.systemDir;
  Writer writer(written);
  writer.Write(ra / "CONFIG.RA", [&](const fs::path& p) { return WriteConfigRa(p, system); });
  writer.Write(ra / "MODEM.RA", [&](const fs::path& p) { return WriteModemRa(p, BuildModemConfig()); });
  writer.Write(ra / "LIMITS.RA", [&](const fs::path& p) { return WriteLimitsRa(p, SampleLimits()); });
  writer.Write(ra / "FGROUPS.RA", [&](const fs::path& p) { return WriteGroups(p, SampleFileGroups()); });
  writer.Write(ra / "MGROUPS.RA", [&](const fs::path& p) { return WriteGroups(p, SampleMessageGroups()); });
  writer.Write(ra / "FILES.RA", [&](const fs::path& p) { return WriteFileAreas(p, SampleFileAreas()); });
  writer.Write(ra / "MESSAGES.RA", [&](const fs::path& p) { return WriteMessageAreas(p, SampleMessageAreas()); });
  writer.Write(ra / "LANGUAGE.RA", [&](const fs::path& p) {
    return WriteLanguageRa(p, std::span<const LanguageSpec>(&english, 1));
  });
  writer.Write(ra / kLanguageFile, [&](const fs::path& p) { return WriteRal(p, SampleEnglishTexts()); });
  writer.Write(ra / "USERON.BBS", [&](const fs::path& p) {
    const portix::UserOnRecord onLine = BuildUserOnRecord(caller.userName, caller.handle, 1, caller.location);
    return WriteUserOn(p, std::span<const portix::UserOnRecord>(&onLine, 1));
  });
  writer.Write(ra / "PAGESTAT.RA", [](const fs::path& p) { return WritePageStat(p, 1); });
  writer.Write(ra / "msgbase" / "MSGINFO.BBS", [](const fs::path& p) { return WriteMsgInfo(p, MsgInfoSpec{}); });
  writer.Write(ra / "msgbase" / "USERS.BBS", [](const fs::path& p) { return WriteUsers(p, SampleUserNames()); });
  writer.Write(written.nodeDir / "EXITINFO.BBS",
               [&](const fs::path& p) { return WriteExitInfoFile(p, BuildExitInfo(caller)); });
  writer.Write(written.nodeDir / "DORINFO1.DEF", [&](const fs::path& p) { return WriteDorInfo(p, dorInfo); });
  writer.Write(written.doorDir / "ZONEPICK.CFG", [&](const fs::path& p) { return WritePickerConfig(p, picker); });
  writer.Write(written.doorDir / "ZONEPICK.ANS",
               [&](const fs::path& p) { return WriteBackground(p, options.bbsName, picker); });
  return writer.status();
}

WriteStatus WriteSampleBbs(const SampleBbsOptions& options) {
  SampleBbs written;
  return WriteSampleBbs(options, written);
}

}  // namespace sample_bbs
