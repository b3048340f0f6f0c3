#pragma once
// The built-in English texts for the prompt numbers the kit itself needs,
// used whenever the language file gives no text. They carry no colour code.

#include <cstdint>
#include <string_view>

namespace portix {

// The built-in text for prompt number; empty for a number without one.
std::string_view DefaultPrompt(std::uint16_t number);

}  // namespace portix
