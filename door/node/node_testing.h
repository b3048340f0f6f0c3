#pragma once
// Test support for the node files: a scratch BBS whose system directory is
// Session().systemDir, the session reset around each test and a fake clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "tools/sample_bbs/scratch_directory.h"

namespace portix::testing {

class NodeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file in the system directory, as a host path.
  std::filesystem::path SystemFile(const std::string& name) const { return system_ / name; }
  std::string Read(const std::filesystem::path& path) const;
  void Write(const std::filesystem::path& path, const std::string& bytes) const;

  sample_bbs::ScratchDirectory scratch;
  platform::FakeClock clock;

 private:
  std::filesystem::path system_;
};

}  // namespace portix::testing
