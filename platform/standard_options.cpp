#include "platform/standard_options.h"

#include <filesystem>
#include <system_error>

#include "platform/release_version.h"

namespace platform {

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + std::string(kReleaseVersion) + " (PORTIX " + std::string(kKitVersion) + ")";
}

std::optional<int> AnswerStandardOption(std::span<const std::string_view> words, std::string_view program,
                                        std::string_view usage, std::ostream& out) {
  if (words.empty()) return std::nullopt;
  if (words[0] == "--help") {
    out << usage;
  } else if (words[0] == "--version") {
    out << VersionLine(program) << "\n";
  } else {
    return std::nullopt;
  }
  out.flush();
  return out ? 0 : 1;
}

std::string ReadmeLocation() {
  constexpr std::string_view kInstalled = "share/doc/zonepick/README.md";
  std::error_code failed;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (!failed) {
    const std::filesystem::path readme = program.parent_path().parent_path() / kInstalled;
    if (std::filesystem::is_regular_file(readme, failed)) return readme.string();
  }
  return "/usr/" + std::string(kInstalled) + " (where the package puts it)";
}

}  // namespace platform
