/*
 * Claims a new directory under a random name and deletes its tree on destruction; a constructor
 * that throws leaves no object, so the destructor only handles a directory created here.
 */
#include "tools/sample_bbs/scratch_directory.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace sample_bbs {

ScratchDirectory::ScratchDirectory() {
  std::random_device random;
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) throw std::runtime_error("no temporary directory: " + error.message());
  // create_directory reports false for a name that exists, so two processes
  // never share a directory.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The remainder has at most eight digits, which keeps the name within 12 characters.
    std::filesystem::path candidate = base / ("bbs-" + std::to_string(random() % 100000000));
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a scratch directory in " + base.string());
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // A filesystem error is dropped, since a destructor must not throw.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace sample_bbs
