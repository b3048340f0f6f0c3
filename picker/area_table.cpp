#include "picker/area_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zonepick {

std::unique_ptr<AreaTable> AreaTable::Allocate() {
  std::unique_ptr<AreaTable> table(new (std::nothrow) AreaTable);
  if (!table) return nullptr;
  table->bytes_.reset(new (std::nothrow) std::uint8_t[kAreaTableBytes]);
  if (!table->bytes_) return nullptr;
  table->Clear();
  return table;
}

void AreaTable::Clear() { std::memset(bytes_.get(), 0, kAreaTableBytes); }

std::string_view AreaTable::Name(std::size_t row) const {
  const std::uint8_t* entry = Row(row);
  return std::string_view(reinterpret_cast<const char*>(entry + 1), std::min<std::size_t>(entry[0], 40));
}

std::uint16_t AreaTable::Number(std::size_t row) const {
  const std::uint8_t* entry = Row(row);
  return static_cast<std::uint16_t>(entry[41] | (entry[42] << 8));
}

void AreaTable::Set(std::size_t row, std::string_view name, std::uint16_t number) {
  std::uint8_t* entry = Row(row);
  std::size_t length = std::min<std::size_t>(name.size(), 40);
  entry[0] = static_cast<std::uint8_t>(length);
  std::memcpy(entry + 1, name.data(), length);
  entry[41] = static_cast<std::uint8_t>(number);
  entry[42] = static_cast<std::uint8_t>(number >> 8);
}

}  // namespace zonepick
