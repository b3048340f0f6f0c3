#include "tools/sample_bbs/record_file.h"

#include <fstream>

namespace sample_bbs {

WriteStatus WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return WriteStatus::Error("cannot create " + path.string());
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return WriteStatus::Error("cannot write " + path.string());
  return WriteStatus::Ok();
}

WriteStatus WriteText(const std::filesystem::path& path, std::string_view text) {
  return WriteBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace sample_bbs
