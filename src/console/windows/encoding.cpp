// The Windows side of the texts' codesets: code pages, converted through
// UTF-16, and Windows' error texts.
#include "console/encoding.hpp"
#include "console/platform.hpp"
#include "console/windows/api.hpp"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <charconv>
#include <string>

namespace console {
namespace {

// Returns the code page that `codeset` ("CP850", "UTF-8") names, or 0.
UINT code_page(std::string_view codeset) {
    if (names_utf8(codeset)) return CP_UTF8;
    if (codeset.size() < 3 || (codeset[0] != 'C' && codeset[0] != 'c') || (codeset[1] != 'P' && codeset[1] != 'p'))
        return 0;
    // The digits must run to the end: "CP850" gives 850, while "CP850x", a number too large for
    // UINT and "CP0" all give 0, which callers take as unknown.
    UINT page = 0;
    const auto [end, error] = std::from_chars(codeset.data() + 2, codeset.data() + codeset.size(), page);
    return error == std::errc{} && end == codeset.data() + codeset.size() ? page : 0;
}

// The messages of the Windows API's errors.
class WindowsCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }

    std::string message(int code) const override {
        wchar_t* text = nullptr;
        // Windows allocates the buffer and stores its address in `text`, hence the cast of a
        // pointer to the pointer. Inserts such as %1 stay as they are, since no arguments are
        // passed for them.
        const DWORD n = FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
            static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::string message = n > 0 ? windows::to_utf8(text, n) : "error " + std::to_string(code);
        // The buffer comes from LocalAlloc, so LocalFree must release it, and only after the text
        // has been copied.
        if (text) LocalFree(text);
        // System messages end in a line break, which would split the line they are shown in.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
            message.pop_back();
        return message;
    }
};

}  // namespace

const std::error_category& windows::category() {
    // One instance for the whole program: error codes compare equal only if their categories are
    // the same object.
    static const WindowsCategory instance;
    return instance;
}

std::error_code windows::last_error() { return std::error_code(static_cast<int>(GetLastError()), category()); }

bool windows::to_utf16(std::string_view text, bool strict, std::wstring& out) {
    out.clear();
    // MultiByteToWideChar fails on a length of 0, so an empty text is answered before the call.
    if (text.empty()) return true;
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    const int length = static_cast<int>(text.size());
    // The first call only counts the UTF-16 units; the second, with the same flags, fills exactly
    // that many.
    const int n = MultiByteToWideChar(CP_UTF8, flags, text.data(), length, nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<std::size_t>(n));
    return MultiByteToWideChar(CP_UTF8, flags, text.data(), length, out.data(), n) == n;
}

// Counts, then fills, as to_utf16 does. An empty result means an empty text or a failed
// conversion.
std::string windows::to_utf8(const wchar_t* text, std::size_t length) {
    std::string out;
    if (length == 0) return out;
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return out;
    out.resize(static_cast<std::size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
    return out;
}

std::string platform::user_language() {
    // Only the primary language counts, so Spanish of any region gives "es"; every other language
    // gives "en".
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_SPANISH ? "es" : "en";
}

bool platform::convert(std::string_view codeset, std::string_view text, bool approximate, std::string& out) {
    const UINT page = code_page(codeset);
    std::wstring wide;
    // The strict conversion also checks the text: bad UTF-8 fails even when the target is UTF-8
    // and the bytes are merely copied.
    if (page == 0 || !windows::to_utf16(text, true, wide)) return false;
    if (page == CP_UTF8) {
        out.assign(text);
        return true;
    }
    out.clear();
    if (wide.empty()) return true;
    // Exactly: no best fit, and no default character. Approximately: the
    // code page's best fit, and its default character for the rest.
    const DWORD flags = approximate ? 0 : WC_NO_BEST_FIT_CHARS;
    const int length = static_cast<int>(wide.size());
    BOOL used_default = FALSE;
    const int n = WideCharToMultiByte(page, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return false;
    out.resize(static_cast<std::size_t>(n));
    if (WideCharToMultiByte(page, flags, wide.data(), length, out.data(), n, nullptr,
                            approximate ? nullptr : &used_default) != n)
        return false;
    // An exact conversion fails if any character was replaced: "é" becomes the byte 0x82 in CP850,
    // but "€" has no place there, so the result is false although `out` has been filled.
    return approximate || !used_default;
}

// Goes through UTF-16: the CP850 byte 0x82 becomes U+00E9, then the bytes C3 A9. `out` is cleared
// before `text` is read, so `text` must not view it; on failure it stays empty.
bool platform::convert_to_utf8(std::string_view codeset, std::string_view text, std::string& out) {
    const UINT page = code_page(codeset);
    out.clear();
    if (page == 0) return false;
    if (text.empty()) return true;
    const int length = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (n <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    if (MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), n) != n) return false;
    out = windows::to_utf8(wide.data(), wide.size());
    return true;
}

}  // namespace console
