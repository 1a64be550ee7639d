// The codeset of the user's locale, on the POSIX side.
#pragma once

#include <string>

namespace console::posix {

// Returns the codeset of the user's locale, setting LC_CTYPE from the
// environment (and nothing else: numbers keep their '.').
std::string locale_codeset();

}  // namespace console::posix
