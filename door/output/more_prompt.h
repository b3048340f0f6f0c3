#pragma once
// The BBS's more prompt, shown by a paged display at every screenful.
//
// Its text is the caller's language text 68 as the lookup returns it (a
// colour code in front stays part of it), cut to 80 characters; the default
// is "YN= Continue? [Yes/no/=]". Characters 1 to 3 are the keys for continue,
// stop and non-stop, character 4 is passed over, and the rest is what the
// caller sees.

#include <cstdint>
#include <string>

namespace portix {

inline constexpr std::uint16_t kMorePromptNumber = 68;
inline constexpr std::size_t kMorePromptMax = 80;

enum class MoreAnswer { Continue, Stop, NonStop };

// The prompt's whole text, keys first.
std::string MorePromptText();

// Shows the prompt in light grey, waits for one of its keys (either case;
// Enter is the continue key; extended keys and other keys are passed over),
// then puts the colour back and erases what it wrote.
MoreAnswer AskMore(const std::string& prompt);

}  // namespace portix
