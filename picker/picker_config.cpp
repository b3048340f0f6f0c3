#include "picker/picker_config.h"

#include "platform/dos_file.h"

namespace zonepick {

bool PickerConfig::IsUsable() const {
  return rowsPerPage() >= 1 && columnWidth() >= 1 && listColumn() >= 1 && listRow() >= 1 &&
         listColumn() + columnWidth() <= 80 && listRow() + rowsPerPage() + 1 <= 25;
}

std::optional<PickerConfig> ReadPickerConfig(std::string_view path) {
  // Opened for reading and writing, as the DOS run time opens a typed file: a
  // read-only configuration file is not accepted.
  auto file = platform::DosFile::Open(path, platform::FileAccess::ReadWrite, platform::FileSharing::Compatibility);
  if (!file) return std::nullopt;
  PickerConfig config;
  std::size_t count = file->Read(config.Bytes());
  file->Close();
  if (count < PickerConfig::kSize) return std::nullopt;
  return config;
}

}  // namespace zonepick
