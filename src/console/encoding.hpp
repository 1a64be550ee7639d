// The encoding of the program's texts on output, and of its input.
//
// Texts are written in UTF-8 in the program; they are converted once into
// the output's codeset (the user's locale's, or the console's code page) and
// kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace console {

// Returns whether the codeset name `codeset` is UTF-8, in any of its
// spellings (UTF-8, utf8, UTF_8 ...).
bool names_utf8(std::string_view codeset);

class Encoder {
public:
    // An encoder into `codeset` (as the platform names it).
    explicit Encoder(std::string_view codeset);

    // Returns whether texts go out as they are, in UTF-8.
    bool is_utf8() const { return utf8_; }

    // Returns `text` in the output codeset, converting it on its first use.
    std::string_view encode(std::string_view text);

    // Returns `text` in the codeset, or nothing when the codeset lacks a
    // character of it: no approximation.
    std::string exactly(std::string_view text) const;

    // Returns `bytes` of the codeset in UTF-8, or nothing when they are no
    // characters of it.
    std::string decoded(std::string_view bytes) const;

private:
    // Returns `text`, not ASCII, converted into the codeset, not UTF-8;
    // characters the codeset lacks are approximated where the platform can
    // and written in UTF-8 where it cannot.
    std::string convert(std::string_view text) const;

    std::string codeset_;
    bool utf8_;
    std::vector<std::pair<std::string, std::string>> converted_;
};

// Returns whether `bytes`, the start of a stream, are UTF-8: every
// character whole and valid, the last one possibly cut where `whole` is
// false (more bytes follow).
bool starts_as_utf8(std::string_view bytes, bool whole);

// Reads UTF-16 (little- or big-endian), given in pieces, into UTF-8. A unit
// that is no character (a surrogate without its pair, a byte left over at
// the end) becomes the byte 0xFF, which no UTF-8 holds: a character that is
// not one where it stands.
class Utf16Reader {
public:
    explicit Utf16Reader(bool big_endian) : big_endian_(big_endian) {}

    // Appends to `out` the UTF-8 of `bytes`, which follow those given
    // before; `ended` says that none follow.
    void read(std::string_view bytes, bool ended, std::string& out);

private:
    // Returns the unit at `at` of the bytes pending.
    std::uint32_t unit(std::size_t at) const;

    bool big_endian_;
    std::string pending_;  // the bytes of a unit, or of a pair, not yet whole
};

// Returns the first `most` characters of `token`, typed in `input`'s
// codeset, in `output`'s, each byte or character that is not printable there
// (a control, C1 too, a byte that is no character, a character the codeset
// lacks) shown as "?"; `cut` tells whether characters were left out.
std::string printable_quote(std::string_view token, std::size_t most, const Encoder& input, const Encoder& output,
                            bool& cut);

}  // namespace console
