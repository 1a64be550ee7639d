#include "console/encoding.hpp"

#include "console/platform.hpp"
#include "console/utf8.hpp"

#include <algorithm>
#include <cstdint>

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

void platform::write_error_text(std::string_view text) {
    Encoder encoder(platform::error_codeset());
    platform::write_error(encoder.encode(text));
}

bool names_utf8(std::string_view codeset) {
    std::string plain;
    for (char c : codeset)
        if (c != '-' && c != '_') plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return plain == "utf8";
}

Encoder::Encoder(std::string_view codeset) : codeset_(codeset), utf8_(writes_utf8(codeset)) {}

std::string Encoder::convert(std::string_view text) const {
    std::string out;
    if (platform::convert(codeset_, text, false, out)) return out;
    if (platform::convert(codeset_, text, true, out)) return out;
    return std::string(text);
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

std::string Encoder::decoded(std::string_view bytes) const {
    std::string out;
    if (utf8_ || is_ascii(bytes)) return std::string(bytes);
    return platform::convert_to_utf8(codeset_, bytes, out) ? out : std::string();
}

namespace {

// One character of a token: its UTF-8 bytes and its code point; a byte that
// is no character has an empty text.
struct Character {
    std::string text;
    std::uint32_t code = 0;
    std::size_t length = 1;  // the bytes of the token it takes
};

// Returns the code point of the valid UTF-8 sequence at the start of `t`
// and its length, or a length of 0 where none starts there.
std::pair<std::uint32_t, std::size_t> utf8_sequence(std::string_view t) {
    const auto lead = static_cast<unsigned char>(t[0]);
    if (lead < 0x80) return {lead, 1};
    const auto length = static_cast<std::size_t>(utf8_length(lead));  // 1 for a byte that starts none
    if (length == 1 || t.size() < length) return {0, 0};
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (!is_continuation(t[k])) return {0, 0};
        code = code << 6 | (static_cast<unsigned char>(t[k]) & 0x3F);
    }
    constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return {0, 0};
    return {code, length};
}

// Returns the character at the start of `t`, in `input`'s codeset.
Character next_character(std::string_view t, const Encoder& input) {
    Character c;
    if (input.is_utf8()) {
        const auto [code, length] = utf8_sequence(t);
        if (length == 0) return c;
        return {std::string(t.substr(0, length)), code, length};
    }
    c.text = input.decoded(t.substr(0, 1));  // a single-byte codeset
    const auto [code, length] = c.text.empty() ? std::pair<std::uint32_t, std::size_t>{0, 0} : utf8_sequence(c.text);
    if (length == 0 || length != c.text.size()) c.text.clear();
    c.code = code;
    return c;
}

// Returns whether the code point `code` shows as a character: no control
// (C0, DEL, C1), line or paragraph separator, or direction mark.
bool shows(std::uint32_t code) {
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return false;
    if (code == 0x061C || code == 0x200E || code == 0x200F || code == 0xFEFF) return false;
    return !(code >= 0x2028 && code <= 0x202E) && !(code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string printable_quote(std::string_view token, std::size_t most, const Encoder& input, const Encoder& output,
                            bool& cut) {
    std::string shown;
    std::size_t count = 0, k = 0;
    for (; k < token.size() && count < most; ++count) {
        const Character c = next_character(token.substr(k), input);
        k += c.length;
        const std::string encoded = c.text.empty() || !shows(c.code) ? std::string() : output.exactly(c.text);
        shown += encoded.empty() ? "?" : encoded;
    }
    cut = k < token.size();
    return shown;
}

bool starts_as_utf8(std::string_view bytes, bool whole) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto [code, length] = utf8_sequence(bytes.substr(at));
        if (length == 0) {
            // A character cut by the end of the bytes read may be whole in
            // those that follow.
            const std::string_view rest = bytes.substr(at);
            const auto lead = static_cast<std::uint8_t>(rest[0]);
            const auto needed = static_cast<std::size_t>(utf8_length(lead));
            return !whole && needed > rest.size() &&
                   std::all_of(rest.begin() + 1, rest.end(), [](char c) { return is_continuation(c); });
        }
        at += length;
    }
    return true;
}

namespace {

// Appends the code point `code` to `out` in UTF-8.
void append_utf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The byte that stands for a unit of UTF-16 that is no character.
constexpr char kNoCharacter = '\xFF';

}  // namespace

std::uint32_t Utf16Reader::unit(std::size_t at) const {
    const auto first = static_cast<std::uint8_t>(pending_[at]);
    const auto second = static_cast<std::uint8_t>(pending_[at + 1]);
    return big_endian_ ? static_cast<std::uint32_t>(first << 8 | second)
                       : static_cast<std::uint32_t>(second << 8 | first);
}

void Utf16Reader::read(std::string_view bytes, bool ended, std::string& out) {
    pending_ += bytes;
    std::size_t at = 0;
    while (pending_.size() - at >= 2) {
        const std::uint32_t first = unit(at);
        const bool high = first >= 0xD800 && first < 0xDC00;
        const bool low = first >= 0xDC00 && first < 0xE000;
        if (!high && !low) {
            append_utf8(first, out);
            at += 2;
        } else if (high && pending_.size() - at < 4 && !ended) {
            break;  // its pair may follow
        } else if (const std::uint32_t second = high && pending_.size() - at >= 4 ? unit(at + 2) : 0;
                   second >= 0xDC00 && second < 0xE000) {
            append_utf8(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00), out);
            at += 4;
        } else {
            out += kNoCharacter;
            at += 2;
        }
    }
    pending_.erase(0, at);
    if (ended && !pending_.empty()) {
        out += kNoCharacter;
        pending_.clear();
    }
}

}  // namespace console
