#pragma once
// Guards for string fields that must not be cut: a directory or file name cut
// to its field's length would silently name another place.

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/sample_bbs/write_status.h"

namespace sample_bbs {

struct FieldCheck {
  std::string_view field;  // what the value is, for the message
  std::string_view value;
  std::size_t max;
};

inline WriteStatus CheckFits(const FieldCheck& check) {
  if (check.value.size() <= check.max) return WriteStatus::Ok();
  return WriteStatus::Error(std::string(check.field) + " \"" + std::string(check.value) + "\" has " +
                            std::to_string(check.value.size()) + " characters; the field holds " +
                            std::to_string(check.max));
}

}  // namespace sample_bbs
