// Reading of the values of a list from a stream of bytes, independent of
// locale.
//
// A number is an optional sign, digits with an optional point and fraction
// (at least one digit in all) and an optional exponent; it becomes the
// nearest float. Where a real part is expected, a token is a number, or a
// whole complex value with a unit `j` or `i` ("3+4j", "4-j3", "3+j", "-2.5j",
// "-j6"), or a phasor: a magnitude, an angle mark ("<", "@" or the input's
// "∠"), an angle in degrees and the input's optional "°". Where an
// imaginary part is expected, a token is a number, which may carry the unit
// before or after it ("4j", "j4", "-j"). Anything else, a magnitude beyond
// the float range, or a token longer than `kMaxTokenLength`, is rejected,
// and the rest of its line (to a line feed, or the carriage return that a
// terminal's Enter gives in key mode) is dropped.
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

// What a token gives: one part, or a whole value as its two parts or as its
// magnitude and angle in degrees.
struct Entry {
    enum class Kind { part, rectangular, polar };
    Kind kind = Kind::part;
    float first = 0;   // the part; the real part; the magnitude
    float second = 0;  // the imaginary part; the angle
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Which part of a value a token is expected to give.
enum class Expect { real_part, imaginary_part };

// The angle mark and degree sign in the input's encoding; empty where the
// encoding has none.
struct Marks {
    std::string_view angle;
    std::string_view degree;
};

// Returns what the whole token `token` gives where `expect`ed, or nothing
// when it fits none of the forms or a number of it overflows a float.
std::optional<Entry> parse_entry(std::string_view token, Expect expect, const Marks& marks);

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
        Entry entry;           // what the token gives (Found::number)
        std::size_t consumed;  // bytes of the piece used
    };

    // A scanner of tokens with the angle mark and degree sign `marks`.
    explicit NumberScanner(Marks marks = {}) : marks_(marks) {}

    // Returns what the bytes of `piece` yield where `expect`ed; `at_end` says
    // no bytes follow it.
    Step scan(std::span<const char> piece, bool at_end, Expect expect = Expect::real_part);

    // Returns whether a token is begun and not yet ended.
    bool in_token() const { return state_ == State::in_token; }

private:
    enum class State { between, in_token, dropping_line };

    // Returns the verdict on the token collected so far.
    Step finish_token(std::size_t consumed, Expect expect);

    Marks marks_;
    State state_ = State::between;
    bool overlong_ = false;
    std::size_t length_ = 0;
    char token_[kMaxTokenLength];
};

}  // namespace console
