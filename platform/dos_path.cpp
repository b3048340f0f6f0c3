#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

char AsciiLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

// DOS folds only the ASCII letters; code page 437 letters above 127 compare as bytes.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of directory dir whose name equals name but for case; when several
// do ("a" and "A"), the smallest, so the choice does not depend on the
// directory's order. Empty when there is none or dir cannot be read.
std::string CaseBlindMatch(const std::string& dir, std::string_view name) {
  DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) return {};
  std::string best;
  while (const dirent* entry = readdir(stream)) {
    std::string_view candidate = entry->d_name;
    if (SameIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  closedir(stream);
  return best;
}

// Splits off a drive "X:" and replaces it by its directory (or nothing).
std::string ResolveDrive(const std::string& path) {
  const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (!hasDrive) return path;
  std::string rest = path.substr(2);
  std::string dir = DriveDirectory(path[0]);
  if (dir.empty()) return rest;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (rest.empty()) return dir;
  if (dir == "/") return rest.front() == '/' ? rest : "/" + rest;
  return rest.front() == '/' ? dir + rest : dir + "/" + rest;
}

}  // namespace

std::string DriveDirectory(char driveLetter) {
  const char upper = (driveLetter >= 'a' && driveLetter <= 'z') ? static_cast<char>(driveLetter - 'a' + 'A') : driveLetter;
  const std::string variable = std::string("PORTIX_DRIVE_") + upper;
  const char* value = std::getenv(variable.c_str());
  return value ? std::string(value) : std::string();
}

std::string HostPath(std::string_view dosPath) {
  std::string path(dosPath);
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  path = ResolveDrive(path);

  // The result names each component as written when every one of them
  // exists so, which one look at the whole path tells; repeated slashes
  // count as one, as below.
  std::string asWritten;
  asWritten.reserve(path.size());
  for (char ch : path) {
    if (ch != '/' || asWritten.empty() || asWritten.back() != '/') asWritten += ch;
  }
  if (!asWritten.empty() && Exists(asWritten)) return asWritten;
  // Mostly only the file's own name is spelt otherwise: when its directory
  // exists as written, that name alone is looked for.
  const std::size_t lastSlash = asWritten.rfind('/');
  if (lastSlash != std::string::npos && lastSlash > 0 && lastSlash + 1 < asWritten.size()) {
    const std::string directory = asWritten.substr(0, lastSlash + 1);
    const std::string_view name = std::string_view(asWritten).substr(lastSlash + 1);
    if (name != "." && name != ".." && Exists(directory)) {
      const std::string match = CaseBlindMatch(directory, name);
      return directory + (match.empty() ? std::string(name) : match);
    }
  }

  // Walk the components; once one does not exist, nothing below it can, and the
  // rest keeps its spelling.
  std::string result;
  std::size_t start = 0;
  if (!path.empty() && path.front() == '/') {
    result = "/";
    start = 1;
  }
  bool lookUp = true;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view component = std::string_view(path).substr(start, end - start);
    const bool slashFollows = end < path.size();
    if (!component.empty()) {
      std::string name(component);
      if (lookUp && component != "." && component != "..") {
        if (!Exists(result + name)) {
          std::string match = CaseBlindMatch(result, component);
          if (match.empty()) {
            lookUp = false;
          } else {
            name = std::move(match);
          }
        }
      }
      result += name;
      if (slashFollows) result += '/';
    }
    start = end + 1;
  }
  return result;
}

}  // namespace platform
