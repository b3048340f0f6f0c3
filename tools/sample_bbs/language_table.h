#pragma once
// Language.Ra: the BBS's table of languages, one 466-byte record per language;
// a caller's language number is the 1-based record position.

#include <filesystem>
#include <span>
#include <string>

#include "door/session/byte_record.h"
#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

namespace language_record {
inline constexpr std::size_t kName = 0;      // String[20]
inline constexpr std::size_t kRalPath = 22;  // String[60], the compiled text file
inline constexpr std::size_t kTextDir = 144; // String[60], the language's display files
inline constexpr std::size_t kNameMax = 20;
inline constexpr std::size_t kPathMax = 60;
inline constexpr std::size_t kSize = 466;
static_assert(kName + 1 + kNameMax < kRalPath && kRalPath + 1 + kPathMax < kTextDir &&
              kTextDir + 1 + kPathMax <= kSize);
}  // namespace language_record

using LanguageRecord = portix::ByteRecord<language_record::kSize>;

struct LanguageSpec {
  std::string name{};
  std::string ralPath{};
  std::string textDir{};  // empty: no directory of its own
};

LanguageRecord BuildLanguageRecord(const LanguageSpec& item);

// Fails without writing when a name or path is longer than its field, since a
// cut path would name another file.
WriteStatus WriteLanguageRa(const std::filesystem::path& path, std::span<const LanguageSpec> items);

}  // namespace sample_bbs
