#pragma once
// USERON.BBS: the BBS's table of callers on line, one 214-byte record per node.

#include "door/session/byte_record.h"

namespace portix {

namespace user_on {
inline constexpr std::size_t kName = 0;    // String[35]
inline constexpr std::size_t kHandle = 36; // String[35]
inline constexpr std::size_t kLine = 72;   // u8, node number
inline constexpr std::size_t kCity = 75;   // String[25]
inline constexpr std::size_t kSize = 214;
static_assert(kCity + 26 <= kSize);
}  // namespace user_on

class UserOnRecord : public ByteRecord<user_on::kSize> {
 public:
  std::string name() const { return Text(user_on::kName, 35); }
  std::string handle() const { return Text(user_on::kHandle, 35); }
  std::uint8_t line() const { return U8(user_on::kLine); }
  std::string city() const { return Text(user_on::kCity, 25); }
  void setName(std::string_view v) { SetText(user_on::kName, 35, v); }
  void setHandle(std::string_view v) { SetText(user_on::kHandle, 35, v); }
  void setLine(std::uint8_t v) { SetU8(user_on::kLine, v); }
  void setCity(std::string_view v) { SetText(user_on::kCity, 25, v); }
};

}  // namespace portix
