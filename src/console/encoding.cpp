#include "console/encoding.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>

namespace console {
namespace {

// Returns whether the codeset name `codeset` is UTF-8, in any of its
// spellings (UTF-8, utf8, UTF_8 ...).
bool names_utf8(std::string_view codeset) {
    std::string plain;
    for (char c : codeset)
        if (c != '-' && c != '_') plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return plain == "utf8";
}

// Returns whether `codeset` writes the program's UTF-8 texts unchanged. The
// C locale's ASCII has no "é" or "¡" at all, so it gets UTF-8 too.
bool writes_utf8(std::string_view codeset) {
    return names_utf8(codeset) || codeset == "ANSI_X3.4-1968" || codeset.empty();
}

// Returns whether `text` holds only ASCII.
bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Returns `text` in `codeset` by iconv, or nothing when iconv cannot.
bool iconv_into(const std::string& codeset, std::string_view text, std::string& out) {
    iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.assign(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    const std::size_t rc = iconv(cd, &in, &in_left, &to, &to_left);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || in_left != 0) return false;
    out.resize(out.size() - to_left);
    return true;
}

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

Encoder::Encoder(std::string_view codeset) : codeset_(codeset), utf8_(writes_utf8(codeset)) {}

std::string Encoder::locale_codeset() {
    if (locale_name_is_utf8_or_c()) return "UTF-8";
    if (!std::setlocale(LC_CTYPE, "")) return "";  // an unknown locale: keep "C"
    return nl_langinfo(CODESET);
}

std::string Encoder::convert(std::string_view text) const {
    std::string out;
    if (iconv_into(codeset_, text, out)) return out;
    if (iconv_into(codeset_ + "//TRANSLIT", text, out)) return out;
    return std::string(text);
}

std::string Encoder::exactly(std::string_view text) const {
    std::string out;
    if (utf8_ || is_ascii(text)) return std::string(text);
    return iconv_into(codeset_, text, out) ? out : std::string();
}

std::string_view Encoder::encode(std::string_view text) {
    if (utf8_ || is_ascii(text)) return text;
    for (const auto& [original, encoded] : converted_)
        if (original == text) return encoded;
    converted_.emplace_back(std::string(text), convert(text));
    return converted_.back().second;
}

}  // namespace console
