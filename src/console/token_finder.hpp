// Finding the tokens of a list in a stream of bytes: a token is a run of
// characters other than blanks, or several such runs on one line that the
// caller's joiner says go together ("33 Ω", "(1, 2)", "R5 = 33"), joined
// without their blanks. What a token means is the arithmetic's business; a
// rejected token has the rest of its line (to a line feed, or the carriage
// return that a terminal's Enter gives in key mode) dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace console {

// The longest token kept; a longer one is found, but only as overlong.
inline constexpr std::size_t kMaxTokenLength = 4096;

// Returns whether `c` separates tokens.
constexpr bool is_blank(char c) {
    // ' ', '\t', '\n', '\v', '\f' and '\r' as bits of one word.
    constexpr std::uint64_t kBlanks = 1ULL << ' ' | 1ULL << '\t' | 1ULL << '\n' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && (kBlanks >> byte & 1) != 0;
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

    // Tells whether the run `next`, after blanks on the line of the token
    // `token`, goes on that token.
    using Joiner = std::function<bool(std::string_view token, std::string_view next)>;

    // Tells whether a run that starts with the byte `first` may go on the
    // token `token`: false where the joiner would say no to every such run,
    // which is then not looked at.
    using Gate = bool (*)(std::string_view token, char first);

    // Joins the runs that `joiner` says go together, none without one; asks
    // it only of the runs that `gate`, if any, lets through.
    void join_with(Joiner joiner, Gate gate = nullptr) {
        joiner_ = std::move(joiner);
        gate_ = gate;
    }

    // Returns what the bytes of `piece` yield; `at_end` says no bytes follow
    // it. Past a token's end, the bytes looked at to tell whether a run joins
    // it are not used unless it does.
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
    bool in_token() const { return state_ == State::in_token || state_ == State::joining; }

private:
    enum class State { between, in_token, joining, dropping_line };

    // Returns the step that ends the token collected so far.
    Step finish_token(std::size_t consumed);

    // Returns the step from `piece` at the blank after the token: the token
    // ended, or a run joined to it, or more bytes needed to tell.
    Step join_or_finish(std::span<const char> piece, std::size_t from, bool at_end);

    // Returns the step from `piece` at `i`, the end of a run of the token:
    // more bytes needed, or the token ended there or joined.
    Step after_run(std::span<const char> piece, std::size_t i, bool at_end);

    // Adds `run` to the token, or marks the token overlong.
    void append(std::span<const char> run);

    State state_ = State::between;
    bool overlong_ = false;
    std::size_t length_ = 0;
    char token_[kMaxTokenLength];
    Joiner joiner_;
    Gate gate_ = nullptr;
};

}  // namespace console
