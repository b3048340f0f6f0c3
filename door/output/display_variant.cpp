#include "door/output/display_variant.h"

#include <string>

#include "door/language/language_state.h"
#include "door/session/door_session.h"
#include "door/text/paths.h"

namespace portix {

namespace {

// The attempts of one search; each replaces the file of the one before.
class VariantSearch {
 public:
  void Try(const std::string& path) {
    file_.reset();  // closes what an earlier attempt opened
    file_ = platform::DosFile::Open(path, platform::FileAccess::Read, platform::FileSharing::DenyWrite);
  }
  bool LastFailed() const { return !file_.has_value(); }
  std::optional<platform::DosFile> Take() { return std::move(file_); }

 private:
  std::optional<platform::DosFile> file_;
};

}  // namespace

std::optional<platform::DosFile> OpenDisplayVariant(std::string_view name) {
  VariantSearch search;
  if (name.find_first_of("\\/.") != std::string_view::npos) {
    search.Try(std::string(name));
    return search.Take();
  }
  const DoorSession& s = Session();
  const std::string bare(name);

  const std::string language = AddBackslash(Language().languageRecord.textDir()) + bare;
  search.Try(language + ".PTX");
  if (s.exitInfo.ripMode()) search.Try(language + ".RIP");
  if (s.avatar && search.LastFailed()) search.Try(language + ".AVT");
  if (s.ansi && search.LastFailed()) search.Try(language + ".ANS");
  if ((!s.ansi && !s.avatar) || search.LastFailed()) search.Try(language + ".ASC");

  const std::string directories[] = {s.homeDir, "", AddBackslash(s.raConfig.displayFileDir())};
  for (const std::string& directory : directories) {
    const std::string path = directory + bare;
    if (search.LastFailed()) search.Try(path + ".PTX");
    if (s.avatar && search.LastFailed()) search.Try(path + ".AVT");
    if (s.ansi && search.LastFailed()) search.Try(path + ".ANS");
    if (search.LastFailed()) search.Try(path + ".ASC");
  }
  if (search.LastFailed()) search.Try(bare);
  return search.Take();
}

}  // namespace portix
