// Decoding of terminal input bytes into PC key codes.
//
// A key is one or two codes: a character key gives its code, a key without a
// character code (function, cursor and Alt keys) gives 0 and then its PC scan
// code. The decoder is a pure function of the bytes it is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace console {

// How long a lone Esc waits for the rest of an escape sequence: a terminal
// sends a sequence's bytes together, and a lone Esc is answered within 50 ms.
inline constexpr int kEscapeWaitMs = 40;

// The longest escape sequence the decoder collects; a longer one is cut
// there as an unknown key (terminals send a dozen bytes at most).
inline constexpr std::size_t kMaxSequenceBytes = 256;

enum class DecodeStatus {
    key,        // a complete key: `codes[0..count)`, `consumed` bytes used
    unknown,    // a complete sequence with no PC code: codes {0, 0}
    need_more,  // the bytes so far may start a longer key
};

struct DecodedKey {
    DecodeStatus status = DecodeStatus::need_more;
    std::uint8_t codes[2] = {0, 0};
    int count = 0;
    std::size_t consumed = 0;
};

struct DecodeOptions {
    bool utf8 = true;         // a UTF-8 sequence is one key
    bool no_more_bytes = false;  // the wait ran out: decide with what is here
};

// Returns the first key in `bytes` (which must not be empty).
DecodedKey decode_key(std::span<const std::uint8_t> bytes, DecodeOptions options);

// Returns the first character in `bytes` (not empty) as a key, without
// escape decoding: a UTF-8 character is one key when `options.utf8` says so.
DecodedKey decode_character(std::span<const std::uint8_t> bytes, DecodeOptions options);

// Returns how many bytes the UTF-8 character led by `lead` takes (1 when
// `lead` cannot lead a multi-byte character).
int utf8_length(std::uint8_t lead);

// Returns the key code of a complete character: its code point when that fits
// in a byte, otherwise 0xFF, which no option uses.
std::uint8_t character_code(std::span<const std::uint8_t> character);

}  // namespace console
