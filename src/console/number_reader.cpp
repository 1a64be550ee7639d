#include "console/number_reader.hpp"

#include <charconv>
#include <cstring>
#include <system_error>

namespace console {
namespace {

// Returns whether `c` is a decimal digit.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The shape of a token that obeys the number grammar.
struct Shape {
    bool ok = false;
    bool negative = false;
    // Decimal order of magnitude, roughly: position of the first significant
    // digit relative to the point, plus the exponent (saturated).
    long order = 0;
};

// Returns the shape of `t`, checking it against the grammar.
Shape shape_of(std::string_view t) {
    Shape s;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) s.negative = t[i++] == '-';

    long integer_digits = 0;      // significant digits before the point
    long leading_fraction_zeros = 0;
    bool significant = false;
    std::size_t digits = 0;
    for (; i < t.size() && is_digit(t[i]); ++i, ++digits) {
        if (t[i] != '0') significant = true;
        if (significant) ++integer_digits;
    }
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && is_digit(t[i]); ++i, ++digits) {
            if (t[i] != '0') significant = true;
            if (!significant) ++leading_fraction_zeros;
        }
    }
    if (digits == 0) return s;

    long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative_exponent = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative_exponent = t[i++] == '-';
        if (i == t.size() || !is_digit(t[i])) return s;
        for (; i < t.size() && is_digit(t[i]); ++i)
            if (exponent < 1'000'000) exponent = exponent * 10 + (t[i] - '0');
        if (negative_exponent) exponent = -exponent;
    }
    if (i != t.size()) return s;

    s.ok = true;
    s.order = (integer_digits > 0 ? integer_digits : -leading_fraction_zeros) + exponent;
    return s;
}

}  // namespace

std::optional<float> parse_number(std::string_view token) {
    const Shape shape = shape_of(token);
    if (!shape.ok) return std::nullopt;

    // std::from_chars takes no '+'; it rounds correctly.
    if (token.front() == '+') token.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value,
                                              std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        if (shape.order > 0) return std::nullopt;  // too large for a float
        return shape.negative ? -0.0f : 0.0f;      // below half the least subnormal
    }
    if (error != std::errc{} || end != token.data() + token.size()) return std::nullopt;
    return value;
}

NumberScanner::Step NumberScanner::finish_token(std::size_t consumed) {
    state_ = State::between;
    const bool overlong = overlong_;
    overlong_ = false;
    const std::size_t length = length_;
    length_ = 0;
    if (!overlong) {
        if (const auto value = parse_number(std::string_view(token_, length)))
            return {Found::number, *value, consumed};
    }
    state_ = State::dropping_line;
    return {Found::rejected, 0.0f, consumed};
}

NumberScanner::Step NumberScanner::scan(std::span<const char> piece, bool at_end) {
    std::size_t i = 0;
    const std::size_t n = piece.size();
    while (i < n) {
        switch (state_) {
        case State::dropping_line: {
            while (i < n && piece[i] != '\n' && piece[i] != '\r') ++i;
            if (i == n) return {at_end ? Found::end : Found::need_more, 0.0f, n};
            ++i;
            state_ = State::between;
            break;
        }
        case State::between:
            while (i < n && is_blank(piece[i])) ++i;
            if (i < n) state_ = State::in_token;
            break;
        case State::in_token: {
            const std::size_t start = i;
            while (i < n && !is_blank(piece[i])) ++i;
            const std::size_t count = i - start;
            if (length_ + count > kMaxTokenLength) {
                overlong_ = true;
            } else {
                std::memcpy(token_ + length_, piece.data() + start, count);
                length_ += count;
            }
            // The blank that ends a token stays unread: when the token is
            // rejected and the blank ends a line, the line drop ends there.
            if (i < n) return finish_token(i);
            break;
        }
        }
    }
    if (state_ == State::in_token && at_end) return finish_token(n);
    return {at_end ? Found::end : Found::need_more, 0.0f, n};
}

}  // namespace console
