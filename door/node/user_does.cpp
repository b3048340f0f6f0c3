#include "door/node/user_does.h"

#include <span>

#include "door/session/door_session.h"
#include "door/text/numbers.h"
#include "door/text/paths.h"
#include "door/text/pstring.h"
#include "platform/dos_file.h"

namespace portix {

namespace {

constexpr std::size_t kUserDoesTextMax = 70;

}  // namespace

std::string UserDoesPath() {
  const DoorSession& s = Session();
  std::string dir = AddBackslash(s.raConfig.nodeFileDir());
  if (dir.empty()) dir = s.systemDir;
  return dir + "UserDoes." + IntToText(s.nodeNumber);
}

void WriteUserDoes(std::string_view text) {
  if (!Session().raConfig.multiLine()) return;
  const std::string line = CutText(text, kUserDoesTextMax) + "\r\n";
  std::optional<platform::DosFile> file = platform::DosFile::Open(
      UserDoesPath(), platform::FileAccess::Write, platform::FileSharing::Compatibility,
      platform::FileCreation::CreateOrEmpty);
  if (!file) return;
  // The Try forms report a failure instead of ending the door; it is ignored.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
  (void)file->TryAppend(std::span<const std::uint8_t>(bytes, line.size()));
  (void)file->TryClose();
}

void DeleteUserDoes() { platform::DeleteFile(UserDoesPath()); }

}  // namespace portix
