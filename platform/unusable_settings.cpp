#include "platform/unusable_settings.h"

namespace platform {
namespace {

std::vector<std::string>& Noted() {
  static std::vector<std::string> noted;
  return noted;
}

}  // namespace

void NoteUnusableSetting(const char* name, const std::string& value, const std::string& reason) {
  Noted().push_back(std::string(name) + " " + value + ": " + reason);
}

const std::vector<std::string>& UnusableSettings() { return Noted(); }

}  // namespace platform
