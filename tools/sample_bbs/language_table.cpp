#include "tools/sample_bbs/language_table.h"

#include <vector>

#include "tools/sample_bbs/field_check.h"
#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

LanguageRecord BuildLanguageRecord(const LanguageSpec& spec) {
  namespace l = language_record;
  LanguageRecord record;
  record.SetText(l::kName, l::kNameMax, spec.name);
  record.SetText(l::kRalPath, l::kPathMax, spec.ralPath);
  record.SetText(l::kTextDir, l::kPathMax, spec.textDir);
  return record;
}

WriteStatus WriteLanguageRa(const std::filesystem::path& path, std::span<const LanguageSpec> specs) {
  namespace l = language_record;
  std::vector<LanguageRecord> records;
  for (const LanguageSpec& spec : specs) {
    for (const FieldCheck& check : {FieldCheck{"language name", spec.name, l::kNameMax},
                                    FieldCheck{".RAL path", spec.ralPath, l::kPathMax},
                                    FieldCheck{"text directory", spec.textDir, l::kPathMax}}) {
      if (WriteStatus status = CheckFits(check); !status.ok()) return status;
    }
    records.push_back(BuildLanguageRecord(spec));
  }
  return WriteRecords<LanguageRecord>(path, records);
}

}  // namespace sample_bbs
