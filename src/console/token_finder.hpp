// Finding the tokens of a list in a stream of bytes: a token is a run of
// characters other than blanks. What a token means is the arithmetic's
// business; a rejected token has the rest of its line (to a line feed, or the
// carriage return that a terminal's Enter gives in key mode) dropped.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace console {

// The longest token kept; a longer one is found, but only as overlong.
inline constexpr std::size_t kMaxTokenLength = 4096;

// Returns whether `c` separates tokens.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An incremental finder: fed the bytes of the input in pieces of any size,
// it finds the next token. It holds at most one token.
class TokenFinder {
public:
    enum class Found {
        token,      // `token()` holds it
        need_more,  // every byte shown was used: show the next piece
        end,        // the input ended before a token began
    };

    struct Step {
        Found found;
        std::size_t consumed;  // bytes of the piece used
    };

    // Returns what the bytes of `piece` yield; `at_end` says no bytes follow it.
    Step scan(std::span<const char> piece, bool at_end);

    // Returns the token found last: its text, empty when it was overlong.
    std::string_view token() const { return overlong_ ? std::string_view() : std::string_view(token_, length_); }

    // Returns the first bytes of the token found last, up to
    // kMaxTokenLength of them, and whether it was longer.
    std::string_view typed() const { return {token_, length_}; }
    bool overlong() const { return overlong_; }

    // Forgets what it holds: the input before is gone.
    void reset() {
        state_ = State::between;
        overlong_ = false;
        length_ = 0;
    }

    // Drops the rest of the line of the token found last.
    void drop_rest_of_line() { state_ = State::dropping_line; }

    // Returns whether a token is begun and not yet ended.
    bool in_token() const { return state_ == State::in_token; }

private:
    enum class State { between, in_token, dropping_line };

    // Returns the step that ends the token collected so far.
    Step finish_token(std::size_t consumed);

    State state_ = State::between;
    bool overlong_ = false;
    std::size_t length_ = 0;
    char token_[kMaxTokenLength];
};

}  // namespace console
