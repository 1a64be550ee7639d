#include "complex/number.hpp"

#include <charconv>
#include <cstring>
#include <system_error>

namespace complex {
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

// Returns the length of the number of the grammar at the start of `t`, with
// a sign when `signed_number`: the longest one, or 0 when none starts there.
std::size_t number_length(std::string_view t, bool signed_number) {
    std::size_t i = 0;
    if (signed_number && i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < t.size() && is_digit(t[i]); ++i) ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && is_digit(t[i]); ++i) ++digits;
    if (digits == 0) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && is_digit(t[j])) {
            for (i = j; i < t.size() && is_digit(t[i]); ++i) {}
        }
    }
    return i;
}

// Returns whether `c` is an imaginary unit.
bool is_unit(char c) { return c == 'j' || c == 'i'; }

// Returns the number that is all of `t` (unsigned), negated if `negative`;
// nothing when `t` is no number or overflows.
template <class T>
std::optional<T> whole_number(std::string_view t, bool negative) {
    if (t.empty() || number_length(t, false) != t.size()) return std::nullopt;
    const auto v = parse_number<T>(t);
    if (!v) return std::nullopt;
    return negative ? -*v : *v;
}

// Returns the value of `t` = unit [number], negated if `negative`: 1 when the
// number is left out.
template <class T>
std::optional<T> after_unit(std::string_view t, bool negative) {
    if (t.empty() || !is_unit(t[0])) return std::nullopt;
    t.remove_prefix(1);
    if (t.empty()) return negative ? T(-1) : T(1);
    return whole_number<T>(t, negative);
}

// Returns whether `t` starts with the mark `mark` (never an empty one), and
// drops it then.
bool take(std::string_view& t, std::string_view mark) {
    if (mark.empty() || !t.starts_with(mark)) return false;
    t.remove_prefix(mark.size());
    return true;
}

}  // namespace

template <class T>
std::optional<BasicEntry<T>> parse_entry(std::string_view token, Expect expect, const Marks& marks) {
    using Kind = EntryKind;
    using Entry = BasicEntry<T>;
    const bool real = expect == Expect::real_part;
    // A pure imaginary: a part where an imaginary one is expected, the whole
    // value (+0 real) where a real one is.
    auto imaginary = [real](T v) { return real ? Entry{Kind::rectangular, T(0), v} : Entry{Kind::part, v, 0}; };

    const std::size_t n = number_length(token, true);
    if (n == 0) {  // [sign] unit [number]
        const bool negative = !token.empty() && token[0] == '-';
        if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
        const auto v = after_unit<T>(token, negative);
        if (!v) return std::nullopt;
        return imaginary(*v);
    }
    const auto first = parse_number<T>(token.substr(0, n));
    if (!first) return std::nullopt;
    std::string_view rest = token.substr(n);
    if (rest.empty()) return Entry{Kind::part, *first, 0};
    if (rest.size() == 1 && is_unit(rest[0])) return imaginary(*first);
    if (!real) return std::nullopt;

    if (rest[0] == '+' || rest[0] == '-') {  // the second part, with the unit before or after it
        const bool negative = rest[0] == '-';
        std::optional<T> second = after_unit<T>(rest.substr(1), negative);
        if (!second) {
            const std::size_t m = number_length(rest, true);
            if (m == 0 || rest.size() != m + 1 || !is_unit(rest[m])) return std::nullopt;
            second = parse_number<T>(rest.substr(0, m));
        }
        if (!second) return std::nullopt;
        return Entry{Kind::rectangular, *first, *second};
    }
    if (take(rest, "<") || take(rest, "@") || take(rest, marks.angle)) {
        const std::size_t m = number_length(rest, true);
        if (m == 0) return std::nullopt;
        const auto angle = parse_number<T>(rest.substr(0, m));
        rest.remove_prefix(m);
        if (!angle || !(rest.empty() || (take(rest, marks.degree) && rest.empty()))) return std::nullopt;
        return Entry{Kind::polar, *first, *angle};
    }
    return std::nullopt;
}

template <class T>
std::optional<T> parse_number(std::string_view token) {
    const Shape shape = shape_of(token);
    if (!shape.ok) return std::nullopt;

    // std::from_chars takes no '+'; it rounds correctly.
    if (token.front() == '+') token.remove_prefix(1);
    T value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value,
                                              std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        if (shape.order > 0) return std::nullopt;  // too large for a T
        return shape.negative ? -T(0) : T(0);      // below half the least subnormal
    }
    if (error != std::errc{} || end != token.data() + token.size()) return std::nullopt;
    return value;
}

template std::optional<float> parse_number<float>(std::string_view);
template std::optional<double> parse_number<double>(std::string_view);
template std::optional<BasicEntry<float>> parse_entry<float>(std::string_view, Expect, const Marks&);
template std::optional<BasicEntry<double>> parse_entry<double>(std::string_view, Expect, const Marks&);

}  // namespace complex
