#pragma once
// A fresh, empty directory under the system's temporary directory, removed
// with everything in it when the object goes away. For tests that build BBS
// directories; its path is short enough for the BBS's 60-character fields.

#include <filesystem>

namespace sample_bbs {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sample_bbs
