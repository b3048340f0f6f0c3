#include "picker/picker_config.h"

#include "platform/dos_file.h"

namespace zonepick {

bool PickerConfig::IsUsable() const {
  return rowsPerPage() >= 1 && columnWidth() >= 1 && listColumn() >= 1 && listRow() >= 1 &&
         listColumn() + columnWidth() <= 80 && listRow() + rowsPerPage() + 1 <= 25;
}

std::string PickerConfig::LayoutText() const {
  return std::to_string(rowsPerPage()) + " rows of " + std::to_string(columnWidth()) + " columns at column " +
         std::to_string(listColumn()) + ", row " + std::to_string(listRow()) + ", the page indicator on row " +
         std::to_string(listRow() + rowsPerPage() + 1);
}

std::string ShortFileText(std::size_t size) {
  return std::to_string(size) + " bytes, shorter than the " + std::to_string(PickerConfig::kSize) +
         " bytes the door reads";
}

std::optional<PickerConfig> ReadPickerConfig(std::string_view path, std::string* whyNot) {
  // Opened for reading and writing, as the DOS run time opens a typed file: a
  // read-only configuration file is not accepted.
  constexpr auto kAccess = platform::FileAccess::ReadWrite;
  constexpr auto kSharing = platform::FileSharing::Compatibility;
  auto file = platform::DosFile::Open(path, kAccess, kSharing);
  if (!file) {
    if (whyNot != nullptr) *whyNot = platform::WhyOpenFails(path, kAccess, kSharing);
    return std::nullopt;
  }
  PickerConfig config;
  std::size_t count = file->Read(config.Bytes());
  file->Close();
  if (count < PickerConfig::kSize) {
    if (whyNot != nullptr) *whyNot = ShortFileText(count);
    return std::nullopt;
  }
  return config;
}

}  // namespace zonepick
