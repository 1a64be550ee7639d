#include "console/encoding.hpp"

#include "console/platform.hpp"

#include <algorithm>

namespace console {
namespace {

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

}  // namespace

bool names_utf8(std::string_view codeset) {
    std::string plain;
    for (char c : codeset)
        if (c != '-' && c != '_') plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return plain == "utf8";
}

Encoder::Encoder(std::string_view codeset) : codeset_(codeset), utf8_(writes_utf8(codeset)) {}

std::string Encoder::convert(std::string_view text) const {
    std::string out;
    if (utf8_ || is_ascii(text)) return std::string(text);
    if (platform::convert(codeset_, text, false, out)) return out;
    if (platform::convert(codeset_, text, true, out)) return out;
    return std::string(text);
}

std::string Encoder::utf8_of(std::string_view text) const {
    std::string out;
    if (utf8_ || is_ascii(text)) return std::string(text);
    return platform::convert_to_utf8(codeset_, text, out) ? out : std::string(text);
}

std::string Encoder::exactly(std::string_view text) const {
    std::string out;
    if (utf8_ || is_ascii(text)) return std::string(text);
    return platform::convert(codeset_, text, false, out) ? out : std::string();
}

std::string_view Encoder::encode(std::string_view text) {
    if (utf8_ || is_ascii(text)) return text;
    for (const auto& [original, encoded] : converted_)
        if (original == text) return encoded;
    converted_.emplace_back(std::string(text), convert(text));
    return converted_.back().second;
}

}  // namespace console
