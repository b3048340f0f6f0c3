#include "tools/sample_bbs/picker_config_file.h"

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

PickerConfigRecord BuildPickerConfigRecord(const PickerConfigSpec& item) {
  namespace p = picker_config_record;
  PickerConfigRecord record;
  record.SetU8(p::kRowsPerPage, item.rowsPerPage);
  record.SetU8(p::kColumnWidth, item.columnWidth);
  record.SetU8(p::kNormalFg, item.normalFg);
  record.SetU8(p::kNormalBg, item.normalBg);
  record.SetU8(p::kBarFg, item.barFg);
  record.SetU8(p::kBarBg, item.barBg);
  record.SetU8(p::kListColumn, item.listColumn);
  record.SetU8(p::kListRow, item.listRow);
  return record;
}

WriteStatus WritePickerConfig(const std::filesystem::path& path, const PickerConfigSpec& item) {
  return WriteRecord(path, BuildPickerConfigRecord(item));
}

}  // namespace sample_bbs
