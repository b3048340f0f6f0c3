#pragma once
// One record of the BBS's language table Language.Ra: 466 bytes, record k
// (counted from 1) describes language k. The kit reads three fields; every
// other byte is kept as read.

#include "door/session/byte_record.h"

namespace portix {

namespace language_record {
inline constexpr std::size_t kName = 0;      // String[20], shown to sysop and caller
inline constexpr std::size_t kRalPath = 22;  // String[60], the compiled text file
inline constexpr std::size_t kTextDir = 144; // String[60], the language's display files
inline constexpr std::size_t kSize = 466;
inline constexpr std::size_t kNameMax = 20;
inline constexpr std::size_t kPathMax = 60;
static_assert(kTextDir + kPathMax + 1 <= kSize);
}  // namespace language_record

class LanguageRecord : public ByteRecord<language_record::kSize> {
 public:
  std::string name() const { return Text(language_record::kName, language_record::kNameMax); }
  std::string ralPath() const { return Text(language_record::kRalPath, language_record::kPathMax); }
  std::string textDir() const { return Text(language_record::kTextDir, language_record::kPathMax); }

  void setName(std::string_view v) { SetText(language_record::kName, language_record::kNameMax, v); }
  void setRalPath(std::string_view v) { SetText(language_record::kRalPath, language_record::kPathMax, v); }
  void setTextDir(std::string_view v) { SetText(language_record::kTextDir, language_record::kPathMax, v); }
};

}  // namespace portix
