#include "door/language/language_state.h"

namespace portix {

namespace {
LanguageState theLanguage;
}

LanguageState& Language() { return theLanguage; }

void ResetLanguage() { theLanguage = LanguageState{}; }

}  // namespace portix
