#include "tools/sample_bbs/language_table.h"

#include <vector>

#include "tools/sample_bbs/field_check.h"
#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

LanguageRecord BuildLanguageRecord(const LanguageSpec& item) {
  namespace l = language_record;
  LanguageRecord record;
  record.SetText(l::kName, l::kNameMax, item.name);
  record.SetText(l::kRalPath, l::kPathMax, item.ralPath);
  record.SetText(l::kTextDir, l::kPathMax, item.textDir);
  return record;
}

WriteStatus WriteLanguageRa(const std::filesystem::path& path, std::span<const LanguageSpec> items) {
  namespace l = language_record;
  std::vector<LanguageRecord> records;
  for (const LanguageSpec& item : items) {
    for (const FieldCheck& check : {FieldCheck{"language name", item.name, l::kNameMax},
                                    FieldCheck{".RAL path", item.ralPath, l::kPathMax},
                                    FieldCheck{"text directory", item.textDir, l::kPathMax}}) {
      if (WriteStatus status = CheckFits(check); !status.ok()) return status;
    }
    records.push_back(BuildLanguageRecord(item));
  }
  return WriteRecords<LanguageRecord>(path, records);
}

}  // namespace sample_bbs
