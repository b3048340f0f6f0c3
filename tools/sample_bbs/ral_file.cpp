#include "tools/sample_bbs/ral_file.h"

#include <map>

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

namespace {

void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::optional<std::uint16_t> EncodeRalOffset(std::size_t offset) {
  if (offset > kRalMaxOffset) return std::nullopt;
  // offset = 255q + r with r < 255: W = 256q + r has W div 256 = q. For the
  // last offset that gives 65536, and 65535 (= 256 * 255 + 255) decodes to it too.
  std::size_t word = offset + offset / 255;
  if (word > 0xFFFF) word = 0xFFFF;
  return static_cast<std::uint16_t>(word);
}

WriteStatus BuildRal(std::span<const RalText> texts, std::vector<std::uint8_t>& bytes) {
  std::map<std::uint16_t, const RalText*> byNumber;
  for (const RalText& text : texts) {
    if (text.number == 0) return WriteStatus::Error(".RAL texts are numbered from 1");
    if (text.text.size() > kRalMaxTextLength) {
      return WriteStatus::Error(".RAL text " + std::to_string(text.number) + " is longer than " +
                                std::to_string(kRalMaxTextLength) + " characters");
    }
    if (!byNumber.emplace(text.number, &text).second) {
      return WriteStatus::Error(".RAL text " + std::to_string(text.number) + " is given twice");
    }
  }
  const std::size_t count = byNumber.empty() ? 0 : byNumber.rbegin()->first;

  bytes.assign(2 + 2 * count, 0);
  PutU16(bytes, 0, static_cast<std::uint16_t>(count));
  for (std::size_t number = 1; number <= count; ++number) {
    std::optional<std::uint16_t> word = EncodeRalOffset(bytes.size());
    if (!word) {
      return WriteStatus::Error(".RAL text " + std::to_string(number) + " would start at offset " +
                                std::to_string(bytes.size()) + ", past the last one an index word can name");
    }
    PutU16(bytes, 2 * number, *word);
    auto found = byNumber.find(static_cast<std::uint16_t>(number));
    if (found == byNumber.end()) {
      bytes.push_back(0);
      continue;
    }
    bytes.push_back(found->second->colour);
    bytes.insert(bytes.end(), found->second->text.begin(), found->second->text.end());
  }
  return WriteStatus::Ok();
}

WriteStatus WriteRal(const std::filesystem::path& path, std::span<const RalText> texts) {
  std::vector<std::uint8_t> bytes;
  if (WriteStatus status = BuildRal(texts, bytes); !status.ok()) return status;
  return WriteBytes(path, bytes);
}

}  // namespace sample_bbs
