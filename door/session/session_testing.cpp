#include "door/session/session_testing.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace portix::testing {

TempBbsDir::TempBbsDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "portix-bbs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempBbsDir::~TempBbsDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempBbsDir::dir(const std::string& sub) const {
  std::filesystem::path p = sub.empty() ? path_ : path_ / sub;
  std::filesystem::create_directories(p);
  return p.string() + "/";
}

void TempBbsDir::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempBbsDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace portix::testing
