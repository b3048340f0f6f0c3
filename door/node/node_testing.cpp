#include "door/node/node_testing.h"

#include <fstream>
#include <iterator>

#include "door/session/door_session.h"

namespace portix::testing {

void NodeFilesTest::SetUp() {
  system_ = scratch.path() / "ra";
  std::filesystem::create_directory(system_);
  ResetSession();
  Session().systemDir = system_.string() + "/";
  platform::SetCurrentClock(&clock);
}

void NodeFilesTest::TearDown() {
  platform::SetCurrentClock(nullptr);
  ResetSession();
}

std::string NodeFilesTest::Read(const std::filesystem::path& path) const {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void NodeFilesTest::Write(const std::filesystem::path& path, const std::string& bytes) const {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace portix::testing
