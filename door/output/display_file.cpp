#include "door/output/display_file.h"

#include <iostream>
#include <optional>

#include "platform/dos_file.h"

namespace portix {

bool DisplayActive() { return false; }
bool DisplayPaging() { return false; }

// For now only exact names, shown whole without paging or stop keys.
std::uint8_t DisplayFile(std::string_view name, std::string_view /*stopKeys*/, bool /*paging*/) {
  std::optional<platform::DosFile> file =
      platform::DosFile::Open(name, platform::FileAccess::Read, platform::FileSharing::DenyWrite);
  if (!file) return kDisplayNoFile;
  std::uint8_t block[128];
  while (std::size_t got = file->Read(block)) {
    std::cout.write(reinterpret_cast<const char*>(block), static_cast<std::streamsize>(got));
  }
  file->Close();
  std::cout.flush();
  return kDisplayShown;
}

}  // namespace portix
