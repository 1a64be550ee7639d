// The answers to --help (or -h) and --version, and the messages' language.
#pragma once

#include <string>

namespace shell {

enum class Usage { help, version };

// Returns whether the messages' locale is Spanish: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty names the language.
bool spanish_messages(const char* lc_all, const char* lc_messages, const char* lang);

// Returns the text (UTF-8) that answers `usage`.
std::string usage_text(Usage usage, bool spanish);

}  // namespace shell
