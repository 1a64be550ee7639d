// What the Windows side's files share: UTF-16 conversions, and errors of the
// Windows API with Windows' own text.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace console::windows {

// Returns the category whose messages are Windows' texts for its error codes.
const std::error_category& category();

// Returns the calling thread's last error.
std::error_code last_error();

// Returns UTF-16 `text` in UTF-8.
std::string to_utf8(const wchar_t* text, std::size_t length);

// Returns whether UTF-8 `text` was put into `out` in UTF-16. With `strict`,
// a text that is not UTF-8 fails; without, its bad bytes show as U+FFFD.
bool to_utf16(std::string_view text, bool strict, std::wstring& out);

}  // namespace console::windows
