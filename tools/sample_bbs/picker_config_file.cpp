#include "tools/sample_bbs/picker_config_file.h"

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

PickerConfigRecord BuildPickerConfigRecord(const PickerConfigSpec& spec) {
  namespace p = picker_config_record;
  PickerConfigRecord record;
  record.SetU8(p::kRowsPerPage, spec.rowsPerPage);
  record.SetU8(p::kColumnWidth, spec.columnWidth);
  record.SetU8(p::kNormalFg, spec.normalFg);
  record.SetU8(p::kNormalBg, spec.normalBg);
  record.SetU8(p::kBarFg, spec.barFg);
  record.SetU8(p::kBarBg, spec.barBg);
  record.SetU8(p::kListColumn, spec.listColumn);
  record.SetU8(p::kListRow, spec.listRow);
  return record;
}

WriteStatus WritePickerConfig(const std::filesystem::path& path, const PickerConfigSpec& spec) {
  return WriteRecord(path, BuildPickerConfigRecord(spec));
}

}  // namespace sample_bbs
