// USERON.BBS: an arbitrary table searched for the caller's record, which is
// then written back. Only that record may change, and only in the fields the
// door refreshes; every other caller's record, and a file without the
// caller, stay byte for byte as they were.
//
// The caller is named as the record the file's last byte picks (so that the
// search finds him, often among namesakes), or as nobody in the file when
// that byte is odd.

#include <optional>
#include <string>

#include "door/session/door_session.h"
#include "door/session/drop_files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace portix;
  fuzz::ResetSessionInScratch();
  DoorSession& s = Session();
  const std::string before(reinterpret_cast<const char*>(data), size);
  const std::size_t records = size / UserOnRecord::kSize;
  std::string caller = "Nobody In The File\xFF";
  if (records > 0 && (data[size - 1] & 1) == 0) {
    UserOnRecord named;
    const std::size_t pick = data[size - 1] / 2 % records;
    std::copy_n(data + pick * UserOnRecord::kSize, UserOnRecord::kSize, named.Bytes().begin());
    caller = named.name();
  }
  s.exitInfo.SetText(exit_info::kUserName, 35, caller);
  fuzz::WriteScratchFile("USERON.BBS", before);

  if (fuzz::RunUntilHalt([] {
        FindUserOnRecord();
        WriteUserOnRecord();
      })) {
    fuzz::Finding("the door ended while reading or writing USERON.BBS");
  }

  // The caller's record is the last one with his name.
  std::optional<std::size_t> last;
  UserOnRecord record;
  for (std::size_t i = 0; i < records; ++i) {
    std::copy_n(data + i * UserOnRecord::kSize, UserOnRecord::kSize, record.Bytes().begin());
    if (record.name() == s.exitInfo.userName()) last = i;
  }
  if (s.userOnFound != last.has_value() || (last && static_cast<std::size_t>(s.userOnIndex) != *last)) {
    fuzz::Finding("the search did not find the caller's last record");
  }

  std::string expected = before;
  if (last) {
    const std::size_t at = *last * UserOnRecord::kSize;
    UserOnRecord found;
    std::copy_n(data + at, UserOnRecord::kSize, found.Bytes().begin());
    found.setName(s.exitInfo.userName());
    found.setHandle(s.exitInfo.handle());
    found.setCity(s.exitInfo.location());
    expected.replace(at, UserOnRecord::kSize, reinterpret_cast<const char*>(found.Bytes().data()), UserOnRecord::kSize);
  }
  if (fuzz::ReadScratchFile("USERON.BBS") != expected) fuzz::Finding("USERON.BBS changed beyond the caller's record");
  return 0;
}
