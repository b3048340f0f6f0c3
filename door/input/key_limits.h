#pragma once
// Sizes of the key buffers.

#include <cstddef>

namespace portix {

// A key buffer takes a new key only while it holds fewer characters than
// this; a key that finds no room stays where it is (the terminal, the line).
inline constexpr std::size_t kKeyBufferRoom = 250;

}  // namespace portix
