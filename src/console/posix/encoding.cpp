// The POSIX side of the texts' codesets: the locale's, and iconv.
#include "console/posix/locale.hpp"

#include "console/encoding.hpp"
#include "console/platform.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>

namespace console {
namespace {

// Returns whether the locale that LC_CTYPE takes from the environment is
// C, POSIX or one whose name says UTF-8: the texts then go out in UTF-8,
// which is what loading that locale would tell, at no cost at start-up.
bool locale_name_is_utf8_or_c() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = std::getenv(variable);
        if (name && *name) break;
    }
    if (!name || !*name) return true;
    const std::string_view locale(name);
    if (locale == "C" || locale == "POSIX") return true;
    const std::size_t dot = locale.find('.');
    return dot != std::string_view::npos && names_utf8(locale.substr(dot + 1, locale.find('@') - dot - 1));
}

}  // namespace

std::string posix::locale_codeset() {
    if (locale_name_is_utf8_or_c()) return "UTF-8";
    if (!std::setlocale(LC_CTYPE, "")) return "";  // an unknown locale: keep "C"
    return nl_langinfo(CODESET);
}

std::string platform::user_language() { return ""; }  // the environment says it all

std::string platform::error_codeset() { return posix::locale_codeset(); }

namespace {

// Returns whether iconv put `text` from `from` into `out` in `to`.
bool iconv_into(const char* to, const char* from, std::string_view text, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.assign(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* at = out.data();
    std::size_t at_left = out.size();
    const std::size_t rc = iconv(cd, &in, &in_left, &at, &at_left);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || in_left != 0) return false;
    out.resize(out.size() - at_left);
    return true;
}

}  // namespace

bool platform::convert(std::string_view codeset, std::string_view text, bool approximate, std::string& out) {
    const std::string target = std::string(codeset) + (approximate ? "//TRANSLIT" : "");
    return iconv_into(target.c_str(), "UTF-8", text, out);
}

bool platform::convert_to_utf8(std::string_view codeset, std::string_view text, std::string& out) {
    return iconv_into("UTF-8", std::string(codeset).c_str(), text, out);
}

// A terminal's window belongs to its shell, which stays.
void platform::wait_for_a_key_where_alone(std::string_view) {}

// The command line and the environment come as they are.
std::vector<std::string> platform::command_line_words(int argc, char** argv) { return {argv, argv + argc}; }

std::string platform::arguments_codeset() { return posix::locale_codeset(); }

std::optional<std::string> platform::environment_variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace console
