#include "tools/sample_bbs/sample_bbs.h"

#include <algorithm>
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

std::string SampleCallerName(int node, std::string_view firstCaller) {
  static const char* const kFirstNames[] = {"Bob", "Carol", "Dave", "Edith", "Frank", "Grace", "Henry", "Iris"};
  static const char* const kLastNames[] = {"Miller", "Turner", "Baker", "Shaw"};
  const int index = node - 2;
  std::string name = std::string(kFirstNames[index % 8]) + " " + kLastNames[index / 8 % 4];
  if (index >= 32 || name == firstCaller) name += " " + std::to_string(node);
  return name;
}

WriteStatus WriteSampleBbs(const SampleBbsOptions& options, SampleBbs& written) {
  std::error_code error;
  fs::path root = fs::absolute(options.directory, error);
  if (error) return WriteStatus::Error("cannot resolve " + options.directory.string() + ": " + error.message());
  root = root.lexically_normal();
  if (!root.has_filename()) root = root.parent_path();  // drop a trailing separator

  written = SampleBbs{};
  written.systemDir = root / "ra";
  written.doorDir = root / "door";
  const bool multiLine = options.multiLine || options.nodes > 1;
  const int nodes = std::max<int>(options.nodes, 1);
  for (int node = 1; node <= nodes; ++node) {
    written.nodeDirs.push_back(multiLine ? root / ("node" + std::to_string(node)) : written.systemDir);
  }
  written.nodeDir = written.nodeDirs.front();

  // The BBS stores directories with their separator at the end.
  const std::string systemPath = written.systemDir.string() + "/";
  SystemSpec system{
      .systemPath = systemPath,
      .bbsName = options.bbsName,
      .logFileName = systemPath + "RA.LOG",
      .displayFileDir = systemPath + "txtfiles/",
      .msgBasePath = systemPath + "msgbase/",
      .multiLine = multiLine,
      .textCommandsAllowed = options.textCommandsAllowed,
      .functionKeyCommands = options.functionKeyCommands,
  };
  const LanguageSpec english{"English", systemPath + kLanguageFile, system.displayFileDir};
  // Each named file area keeps its files in a directory of its own.
  std::vector<FileAreaSpec> fileAreas = SampleFileAreas();
  std::vector<fs::path> areaDirs;
  for (std::size_t i = 0; i < fileAreas.size(); ++i) {
    if (fileAreas[i].name.empty()) continue;
    areaDirs.push_back(root / "files" / std::to_string(i + 1));
    fileAreas[i].filePath = areaDirs.back().string() + "/";
  }
  for (const FieldCheck& check : {FieldCheck{"system path", system.systemPath, kPathMax},
                                  FieldCheck{"log file name", system.logFileName, kPathMax},
                                  FieldCheck{"display file directory", system.displayFileDir, kPathMax},
                                  FieldCheck{"message base path", system.msgBasePath, kPathMax},
                                  FieldCheck{".RAL path", english.ralPath, kPathMax},
                                  FieldCheck{"BBS name", options.bbsName, portix::ra_config::kBbsNameMax},
                                  FieldCheck{"caller name", options.callerName, kUserNameMax}}) {
    if (WriteStatus status = CheckFits(check); !status.ok()) return status;
  }
  for (const FileAreaSpec& area : fileAreas) {
    if (WriteStatus status = CheckFits({"file area path", area.filePath, portix::file_area_record::kFilePathMax});
        !status.ok()) {
      return status;
    }
  }

  std::vector<CallerSpec> callers;
  for (int node = 1; node <= nodes; ++node) {
    CallerSpec caller;
    caller.userName = node == 1 ? options.callerName : SampleCallerName(node, options.callerName);
    caller.baudRate = options.baudRate;
    caller.security = options.security;
    caller.ansi = options.ansi;
    caller.avatar = options.avatar;
    caller.language = options.language;
    caller.timeLimit = options.timeLimit;
    callers.push_back(caller);
  }
  for (const CallerSpec& caller : callers) {
    if (WriteStatus status = CheckFits(FieldCheck{"caller name", caller.userName, kUserNameMax}); !status.ok()) {
      return status;
    }
  }

  std::vector<fs::path> directories = {written.systemDir, written.systemDir / "txtfiles",
                                       written.systemDir / "msgbase", written.doorDir};
  directories.insert(directories.end(), written.nodeDirs.begin(), written.nodeDirs.end());
  directories.insert(directories.end(), areaDirs.begin(), areaDirs.end());
  for (const fs::path& dir : directories) {
    if (WriteStatus status = MakeDirectory(dir); !status.ok()) return status;
  }

  // Each node's DORINFO1.DEF names COM1, as BBSes on Linux write it whatever
  // the line.
  const auto dorInfoOf = [&options](const CallerSpec& caller) {
    DorInfoSpec dorInfo;
    dorInfo.bbsName = options.bbsName;
    dorInfo.baudRate = options.baudRate;
    dorInfo.callerName = caller.userName;
    dorInfo.location = caller.location;
    dorInfo.graphics = options.avatar ? 2 : options.ansi ? 1 : 0;
    dorInfo.security = options.security;
    dorInfo.minutesLeft = options.timeLimit;
    return dorInfo;
  };

  const PickerConfigSpec picker;
  const fs::path& ra = written.systemDir;
  Writer writer(written);
  writer.Write(ra / "CONFIG.RA", [&](const fs::path& p) { return WriteConfigRa(p, system); });
  writer.Write(ra / "MODEM.RA", [&](const fs::path& p) { return WriteModemRa(p, BuildModemConfig()); });
  writer.Write(ra / "LIMITS.RA", [&](const fs::path& p) { return WriteLimitsRa(p, SampleLimits()); });
  writer.Write(ra / "FGROUPS.RA", [&](const fs::path& p) { return WriteGroups(p, SampleFileGroups()); });
  writer.Write(ra / "MGROUPS.RA", [&](const fs::path& p) { return WriteGroups(p, SampleMessageGroups()); });
  writer.Write(ra / "FILES.RA", [&](const fs::path& p) { return WriteFileAreas(p, fileAreas); });
  writer.Write(ra / "MESSAGES.RA", [&](const fs::path& p) { return WriteMessageAreas(p, SampleMessageAreas()); });
  writer.Write(ra / "LANGUAGE.RA", [&](const fs::path& p) {
    return WriteLanguageRa(p, std::span<const LanguageSpec>(&english, 1));
  });
  writer.Write(ra / kLanguageFile, [&](const fs::path& p) { return WriteRal(p, SampleEnglishTexts()); });
  writer.Write(ra / "USERON.BBS", [&](const fs::path& p) {
    std::vector<portix::UserOnRecord> onLine;
    for (std::size_t i = 0; i < callers.size(); ++i) {
      const CallerSpec& caller = callers[i];
      onLine.push_back(BuildUserOnRecord(caller.userName, caller.handle, static_cast<std::uint8_t>(i + 1),
                                         caller.location));
    }
    return WriteUserOn(p, onLine);
  });
  writer.Write(ra / "PAGESTAT.RA", [](const fs::path& p) { return WritePageStat(p, 1); });
  writer.Write(ra / "msgbase" / "MSGINFO.BBS", [](const fs::path& p) { return WriteMsgInfo(p, MsgInfoSpec{}); });
  writer.Write(ra / "msgbase" / "USERS.BBS", [](const fs::path& p) { return WriteUsers(p, SampleUserNames()); });
  for (std::size_t i = 0; i < callers.size(); ++i) {
    const CallerSpec& caller = callers[i];
    writer.Write(written.nodeDirs[i] / "EXITINFO.BBS",
                 [&](const fs::path& p) { return WriteExitInfoFile(p, BuildExitInfo(caller)); });
    writer.Write(written.nodeDirs[i] / "DORINFO1.DEF",
                 [&](const fs::path& p) { return WriteDorInfo(p, dorInfoOf(caller)); });
  }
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
