// Reading of decimal numbers from a stream of bytes, independent of locale.
//
// A number is a whole token between white space: an optional sign, digits
// with an optional point and fraction (at least one digit in all) and an
// optional exponent. It becomes the nearest float. Anything else, a magnitude
// beyond the float range, or a token longer than `kMaxTokenLength`, is
// rejected, and the rest of its line (to a line feed, or the carriage return
// that a terminal's Enter gives in key mode) is dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace console {

inline constexpr std::size_t kMaxTokenLength = 4096;

// Returns the nearest float to a whole token, or nothing when the token is no
// number of the grammar above or its magnitude overflows a float.
std::optional<float> parse_number(std::string_view token);

// Returns whether `c` separates tokens.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An incremental scanner: fed the bytes of the input in pieces of any size,
// it finds the next number or rejection. It holds at most one token.
class NumberScanner {
public:
    enum class Found {
        number,      // `value` holds the number
        rejected,    // a token that is no number; the rest of its line follows
        need_more,   // every byte shown was used: show the next piece
        end,         // the input ended before a token began
    };

    struct Step {
        Found found;
        float value;
        std::size_t consumed;  // bytes of the piece used
    };

    // Returns what the bytes of `piece` yield; `at_end` says no bytes follow it.
    Step scan(std::span<const char> piece, bool at_end);

private:
    enum class State { between, in_token, dropping_line };

    // Returns the verdict on the token collected so far.
    Step finish_token(std::size_t consumed);

    State state_ = State::between;
    bool overlong_ = false;
    std::size_t length_ = 0;
    char token_[kMaxTokenLength];
};

}  // namespace console
