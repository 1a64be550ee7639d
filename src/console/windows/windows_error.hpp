// Errors of the Windows API, with Windows' own text.
#pragma once

#include <string>
#include <system_error>

namespace console::windows {

// Returns the category whose messages are Windows' texts for its error codes.
const std::error_category& category();

// Returns the calling thread's last error.
std::error_code last_error();

// Returns UTF-16 `text` in UTF-8.
std::string to_utf8(const wchar_t* text, std::size_t length);

}  // namespace console::windows
