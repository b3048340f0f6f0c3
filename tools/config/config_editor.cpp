#include "tools/config/config_editor.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "picker/picker_config.h"
#include "platform/dos_path.h"
#include "platform/standard_options.h"
#include "platform/whole_file.h"
#include "tools/config/config_settings.h"
#include "tools/sample_bbs/picker_config_file.h"

namespace zonepick_config {

namespace {

using zonepick::PickerConfig;

constexpr std::string_view kProgram = "zonepick-config";

constexpr std::string_view kUsage =
    "Usage: zonepick-config FILE [name=value...]\n"
    "Shows the door's configuration file (ZONEPICK.CFG) as name=value lines, or sets\n"
    "the fields named; a missing FILE is then made with the sample door's values.\n"
    "  rows, width        the list's rows per page and its width in columns\n"
    "  column, row        where its first row starts on the 80 x 25 screen (from 1)\n"
    "  normal-fg, bar-fg  colours of the rows and of the bar: a name (black, blue, green,\n"
    "                     cyan, red, magenta, brown, lightgray, darkgray, lightblue,\n"
    "                     lightgreen, lightcyan, lightred, lightmagenta, yellow, white),\n"
    "                     NAME+blink, or a number 0-255\n"
    "  normal-bg, bar-bg  their backgrounds: black .. lightgray, or a number 0-7\n"
    "Nothing is written when a setting is wrong or the door could not use the result.\n"
    "  --help     show this text\n"
    "  --version  show the program's and the door kit's version\n"
    "See zonepick-config(1).\n";

void Refuse(std::ostream& err, std::string_view message) { err << kProgram << ": " << message << "\n"; }

// Why the door cannot use the layout, with the rule it breaks.
std::string LayoutRefusal(const PickerConfig& config) {
  return "the door cannot use this layout: " + config.LayoutText() +
         ". The list and its page indicator must fit the 80 x 25 screen: column + width at most 80, "
         "row + rows + 1 at most 25, rows, width, column and row at least 1.";
}

PickerConfig SampleConfig() {
  const sample_bbs::PickerConfigRecord sample = sample_bbs::BuildPickerConfigRecord(sample_bbs::PickerConfigSpec{});
  PickerConfig config;
  std::ranges::copy(sample.Bytes(), config.Bytes().begin());
  return config;
}

int Edit(std::string_view file, std::span<const std::string_view> settings, std::ostream& out, std::ostream& err) {
  const std::string path = platform::HostPath(file);
  std::vector<std::uint8_t> content;
  std::string whyNot;
  const platform::WholeFileRead read = platform::ReadWholeFile(path, &content, &whyNot);
  const bool created = read == platform::WholeFileRead::Missing;
  // Every refusal of a setting ends by saying that nothing was written.
  auto refuseAll = [&](const std::vector<std::string>& reasons) {
    for (const std::string& reason : reasons) Refuse(err, reason);
    if (!settings.empty()) Refuse(err, std::string(file) + (created ? " not made" : " not changed"));
    return 1;
  };

  PickerConfig config;
  if (read == platform::WholeFileRead::Failed) return refuseAll({std::string(file) + ": " + whyNot});
  if (created && settings.empty()) return refuseAll({std::string(file) + ": no such file (setting a field makes it)"});
  if (created) {
    config = SampleConfig();
    content.assign(config.Bytes().begin(), config.Bytes().end());
  } else if (content.size() < PickerConfig::kSize) {
    return refuseAll({std::string(file) + ": " + zonepick::ShortFileText(content.size())});
  } else {
    std::copy_n(content.begin(), PickerConfig::kSize, config.Bytes().begin());
  }

  if (settings.empty()) {
    out << ShowSettings(config);
    return config.IsUsable() ? 0 : refuseAll({LayoutRefusal(config)});
  }

  std::vector<std::string> wrong;
  for (std::string_view setting : settings) {
    if (!ApplySetting(setting, &config, &whyNot)) wrong.push_back(whyNot);
  }
  if (wrong.empty() && !config.IsUsable()) wrong.push_back(LayoutRefusal(config));
  if (!wrong.empty()) return refuseAll(wrong);

  std::vector<std::uint8_t> edited = content;
  std::ranges::copy(config.Bytes(), edited.begin());
  if (!created && edited == content) return 0;
  if (!platform::ReplaceWholeFile(path, edited, &whyNot)) return refuseAll({std::string(file) + ": " + whyNot});
  return 0;
}

}  // namespace

int RunConfigEditor(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
  // As the first word, whatever follows; after FILE they are settings.
  if (auto code = platform::AnswerStandardOption(words, kProgram, kUsage, out)) return *code;
  if (words.empty()) {
    err << kUsage;
    return 1;
  }
  return Edit(words[0], words.subspan(1), out, err);
}

}  // namespace zonepick_config
