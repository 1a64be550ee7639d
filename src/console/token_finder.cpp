#include "console/token_finder.hpp"

#include <algorithm>
#include <cstring>

namespace console {

TokenFinder::Step TokenFinder::finish_token(std::size_t consumed) {
    state_ = State::between;
    return {Found::token, consumed};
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
            const std::size_t start = i;
            while (i < n && !is_blank(piece[i])) ++i;
            const std::size_t count = i - start;
            // An overlong token keeps its first bytes, to be quoted.
            const std::size_t kept = std::min(count, kMaxTokenLength - length_);
            overlong_ = overlong_ || kept < count;
            std::memcpy(token_ + length_, piece.data() + start, kept);
            length_ += kept;
            // The blank that ends a token stays unread: when the token is
            // rejected and the blank ends a line, the line's drop ends there.
            if (i < n) return finish_token(i);
            break;
        }
        }
    }
    if (state_ == State::in_token && at_end) return finish_token(n);
    return {at_end ? Found::end : Found::need_more, n};
}

}  // namespace console
