// EXITINFO.BBS: an arbitrary file read at start-up and written back at the end.
// The caller's record must come back byte for byte as read, except the fields
// the door sets (at least one minute left, the write time), and a longer
// file keeps its further bytes. Neither step may end the door: the file is
// there and may be written.

#include <algorithm>
#include <string>

#include "door/session/door_session.h"
#include "door/session/drop_files.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace portix;

bool WriteTime(std::size_t at) { return at >= exit_info::kWriteTime && at < exit_info::kWriteTime + 6; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetSessionInScratch();
  Session().exitInfo.Clear();
  fuzz::WriteScratchFile("EXITINFO.BBS", std::span(data, size));
  if (fuzz::RunUntilHalt([] {
        ReadExitInfo();
        WriteExitInfo();
      })) {
    fuzz::Finding("the door ended while reading or writing EXITINFO.BBS");
  }

  // A short file filled the start of an empty record.
  std::string expected(ExitInfo::kSize, '\0');
  std::copy_n(data, std::min(size, ExitInfo::kSize), expected.begin());
  if (expected[exit_info::kTimeLimit] == 0 && expected[exit_info::kTimeLimit + 1] == 0) expected[exit_info::kTimeLimit] = 1;
  if (size > ExitInfo::kSize) expected.append(reinterpret_cast<const char*>(data) + ExitInfo::kSize, size - ExitInfo::kSize);
  const std::string written = fuzz::ReadScratchFile("EXITINFO.BBS");
  if (written.size() != expected.size()) fuzz::Finding("EXITINFO.BBS changed its size");
  for (std::size_t at = 0; at < written.size(); ++at) {
    if (!WriteTime(at) && written[at] != expected[at]) {
      fuzz::Finding("EXITINFO.BBS byte " + std::to_string(at) + " changed");
    }
  }
  return 0;
}
