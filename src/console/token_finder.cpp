#include "console/token_finder.hpp"

#include <algorithm>
#include <cstring>

namespace console {

TokenFinder::Step TokenFinder::finish_token(std::size_t consumed) {
    state_ = State::between;
    return {Found::token, consumed};
}

void TokenFinder::append(std::span<const char> run) {
    // An overlong token keeps its first bytes, to be quoted.
    const std::size_t kept = std::min(run.size(), kMaxTokenLength - length_);
    overlong_ = overlong_ || kept < run.size();
    std::memcpy(token_ + length_, run.data(), kept);
    length_ += kept;
}

TokenFinder::Step TokenFinder::join_or_finish(std::span<const char> piece, std::size_t from, bool at_end) {
    const std::size_t n = piece.size();
    for (;;) {
        // A look past a token ends by kMaxTokenLength bytes: what is longer
        // joins nothing.
        const std::size_t most = std::min(n, from + kMaxTokenLength);
        std::size_t i = from;
        while (i < most && (piece[i] == ' ' || piece[i] == '\t')) ++i;
        if (i - from == kMaxTokenLength || (i == n && at_end)) return finish_token(from);
        if (i == n) return {Found::need_more, from};
        if (is_blank(piece[i])) return finish_token(from);  // the line ends
        if (gate_ && !gate_(std::string_view(token_, length_), piece[i])) return finish_token(from);
        const std::size_t start = i;
        while (i < most && !is_blank(piece[i])) ++i;
        if (i - from == kMaxTokenLength) return finish_token(from);
        if (i == n && !at_end) return {Found::need_more, from};
        const std::string_view run(piece.data() + start, i - start);
        if (!joiner_(std::string_view(token_, length_), run)) return finish_token(from);
        append(piece.subspan(start, i - start));
        from = i;
        if (i == n) return finish_token(n);
    }
}

TokenFinder::Step TokenFinder::after_run(std::span<const char> piece, std::size_t i, bool at_end) {
    // The blank that ends a token stays unread: when the token is rejected
    // and the blank ends a line, the line's drop ends there.
    if (!joiner_) return finish_token(i);
    state_ = State::joining;
    return join_or_finish(piece, i, at_end);
}

TokenFinder::Step TokenFinder::scan(std::span<const char> piece, bool at_end) {
    std::size_t i = 0;
    const std::size_t n = piece.size();
    while (i < n) {
        switch (state_) {
        case State::dropping_line: {
            while (i < n && piece[i] != '\n' && piece[i] != '\r') ++i;
            if (i == n) return {at_end ? Found::end : Found::need_more, n};
            ++i;
            state_ = State::between;
            break;
        }
        case State::between:
            while (i < n && is_blank(piece[i])) ++i;
            if (i < n) {
                state_ = State::in_token;
                overlong_ = false;
                length_ = 0;
            }
            break;
        case State::in_token: {
            // The run's bytes copied as they are found, up to kMaxTokenLength
            // of the token; an overlong token keeps its first bytes, to be
            // quoted.
            const std::size_t most = std::min(n, i + (kMaxTokenLength - length_));
            const char* const bytes = piece.data();
            char* const start = token_ + length_;
            char* out = start;
            for (; i < most && !is_blank(bytes[i]); ++i) *out++ = bytes[i];
            length_ += static_cast<std::size_t>(out - start);
            if (i == most && i < n && !is_blank(bytes[i])) {
                overlong_ = true;
                while (i < n && !is_blank(bytes[i])) ++i;
            }
            if (i < n) return after_run(piece, i, at_end);
            break;
        }
        case State::joining:
            return join_or_finish(piece, i, at_end);
        }
    }
    if (state_ == State::joining) return join_or_finish(piece, i, at_end);
    if (state_ == State::in_token && at_end) return finish_token(n);
    return {at_end ? Found::end : Found::need_more, n};
}

}  // namespace console
