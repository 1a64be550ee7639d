#include "complex/number.hpp"
#include "complex/portable.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <charconv>
#include <system_error>

namespace complex {
namespace {

// Returns where the run of digits of `t` that starts at `from` ends.
std::size_t end_of_digits(std::string_view t, std::size_t from) {
    while (from < t.size() && is_digit(t[from])) ++from;
    return from;
}

// Returns whether `c` is a sign.
bool is_sign(char c) { return c == '+' || c == '-'; }

}  // namespace

ScannedNumber scan_number(std::string_view text, bool with_sign) {
    ScannedNumber n;
    std::size_t i = with_sign && !text.empty() && is_sign(text[0]) ? 1 : 0;
    n.sign = text.substr(0, i);
    const std::size_t start = i;
    i = end_of_digits(text, i);
    std::size_t digits = i - start;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = i + 1;
        i = end_of_digits(text, fraction);
        digits += i - fraction;
    }
    if (digits == 0) return {};
    n.digits = text.substr(start, i - start);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        const bool negative = k < text.size() && text[k] == '-';
        if (k < text.size() && is_sign(text[k])) ++k;
        if (k < text.size() && is_digit(text[k])) {
            for (i = k; i < text.size() && is_digit(text[i]); ++i)
                if (n.exponent < 1'000'000) n.exponent = n.exponent * 10 + (text[i] - '0');
            if (negative) n.exponent = -n.exponent;
        }
    }
    n.length = i;
    return n;
}

long decimal_order(std::string_view digits) {
    std::size_t first = 0;
    while (first < digits.size() && (digits[first] == '0' || digits[first] == '.')) ++first;
    if (first == digits.size()) return 0;
    const std::size_t point = std::min(digits.find('.'), digits.size());
    if (first < point) return static_cast<long>(point - first);
    return -static_cast<long>(first - point - 1);
}

namespace {

// Returns the float nearest to the number `n`, rounded once, ties to even,
// where its digits make a whole number m below 2^24 and its value is m
// times 10^-10 to 10^10 (every one a normal float); nothing where not.
std::optional<float> short_float(const ScannedNumber& n) {
    static constexpr std::uint64_t kPowers[] = {1,         10,         100,         1000,        10000,      100000,
                                         1000000,   10000000,   100000000,   1000000000,  10000000000};
    std::uint64_t m = 0;
    long scale = n.exponent;
    bool fraction = false;
    for (const char c : n.digits) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
        if (m >= std::uint64_t{1} << 24) return std::nullopt;
        if (fraction) --scale;
    }
    const bool negative = n.sign == "-";
    if (m == 0) return negative ? -0.0f : 0.0f;
    if (scale < -10 || scale > 10) return std::nullopt;
    // The value is q * 2^power exactly, or a part below q's last bit is
    // left where `sticky`.
    std::uint64_t q = m;
    int power = 0;
    bool sticky = false;
    if (scale >= 0) {
        q = m * kPowers[scale];  // below 2^24 * 10^10 < 2^58
    } else {
        const int shift = 63 - std::bit_width(m);  // m at the top: a quotient of more than 28 bits
        const std::uint64_t top = m << shift, divisor = kPowers[-scale];
        q = top / divisor;
        sticky = top % divisor != 0;
        power = -shift;
    }
    const int width = std::bit_width(q);
    if (width > 24) {
        const int cut = width - 24;
        const std::uint64_t rest = q & ((std::uint64_t{1} << cut) - 1), half = std::uint64_t{1} << (cut - 1);
        q >>= cut;
        power += cut;
        if (rest > half || (rest == half && (sticky || (q & 1) != 0))) ++q;
        if (q == std::uint64_t{1} << 24) {
            q >>= 1;
            ++power;
        }
    } else {
        q <<= 24 - width;
        power -= 24 - width;
    }
    // q has 24 bits: its first stands at 2^(power + 23).
    const auto bits = static_cast<std::uint32_t>((negative ? 1u << 31 : 0u) |
                                                 static_cast<std::uint32_t>(power + 23 + 127) << 23 |
                                                 (static_cast<std::uint32_t>(q) & 0x7FFFFFu));
    return bit_cast<float>(bits);
}

// Returns the nearest `T` to the number `n` scanned at the start of `text`,
// or nothing when its magnitude overflows a `T`.
template <class T>
std::optional<T> nearest(std::string_view text, const ScannedNumber& n) {
    if constexpr (std::is_same_v<T, float>)
        if (const std::optional<float> v = short_float(n)) return v;
    // from_decimal takes no '+'; it rounds correctly.
    const char* const begin = text.data() + (n.sign == "+" ? 1 : 0);
    const char* const end = text.data() + n.length;
    T value = 0;
    const auto [stop, error] = from_decimal(begin, end, value);
    if (error == std::errc::result_out_of_range) {
        if (decimal_order(n.digits) + n.exponent > 0) return std::nullopt;  // too large for a T
        return n.sign == "-" ? -T(0) : T(0);                                // below half the least subnormal
    }
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// Returns the nearest `T` to the number that is all of `t`, signed only
// where `with_sign`; nothing when `t` is no number or overflows.
template <class T>
std::optional<T> whole(std::string_view t, bool with_sign) {
    const ScannedNumber n = scan_number(t, with_sign);
    if (n.length == 0 || n.length != t.size()) return std::nullopt;
    return nearest<T>(t, n);
}

// Returns the value of `t` = unit [number], negated if `negative`: 1 when the
// number is left out.
template <class T>
std::optional<T> after_unit(std::string_view t, bool negative) {
    if (t.empty() || !is_unit(t[0])) return std::nullopt;
    t.remove_prefix(1);
    if (t.empty()) return negative ? T(-1) : T(1);
    const auto v = whole<T>(t, false);
    if (!v) return std::nullopt;
    return negative ? -*v : *v;
}

// Returns whether `t` starts with the mark `mark`, and drops it then.
bool take(std::string_view& t, std::string_view mark) {
    if (!t.starts_with(mark)) return false;
    t.remove_prefix(mark.size());
    return true;
}

}  // namespace

template <class T>
std::optional<BasicEntry<T>> parse_entry(std::string_view token, Expect expect) {
    using Kind = EntryKind;
    using Entry = BasicEntry<T>;
    const bool real = expect == Expect::real_part;
    // A pure imaginary: a part where an imaginary one is expected, the whole
    // value (+0 real) where a real one is.
    auto imaginary = [real](T v) { return real ? Entry{Kind::rectangular, T(0), v} : Entry{Kind::part, v, 0}; };

    const ScannedNumber n = scan_number(token, true);
    if (n.length == 0) {  // [sign] unit [number]
        const bool negative = !token.empty() && token[0] == '-';
        if (!token.empty() && is_sign(token[0])) token.remove_prefix(1);
        const auto v = after_unit<T>(token, negative);
        if (!v) return std::nullopt;
        return imaginary(*v);
    }
    const auto first = nearest<T>(token, n);
    if (!first) return std::nullopt;
    std::string_view rest = token.substr(n.length);
    if (rest.empty()) return Entry{Kind::part, *first, 0};
    if (rest.size() == 1 && is_unit(rest[0])) return imaginary(*first);
    if (!real) return std::nullopt;

    if (is_sign(rest[0])) {  // the second part, with the unit before or after it
        const bool negative = rest[0] == '-';
        std::optional<T> second = after_unit<T>(rest.substr(1), negative);
        if (!second) {
            const ScannedNumber m = scan_number(rest, true);
            if (m.length == 0 || rest.size() != m.length + 1 || !is_unit(rest[m.length])) return std::nullopt;
            second = nearest<T>(rest, m);
        }
        if (!second) return std::nullopt;
        return Entry{Kind::rectangular, *first, *second};
    }
    if (take(rest, "<") || take(rest, "@") || take(rest, kAngleMark)) {
        const ScannedNumber m = scan_number(rest, true);
        if (m.length == 0) return std::nullopt;
        const auto angle = nearest<T>(rest, m);
        rest.remove_prefix(m.length);
        if (!angle || !(rest.empty() || (take(rest, kDegreeSign) && rest.empty()))) return std::nullopt;
        return Entry{Kind::polar, *first, *angle};
    }
    return std::nullopt;
}

template <class T>
std::optional<T> parse_number(std::string_view token) {
    return whole<T>(token, true);
}

template std::optional<float> parse_number<float>(std::string_view);
template std::optional<double> parse_number<double>(std::string_view);
template std::optional<BasicEntry<float>> parse_entry<float>(std::string_view, Expect);
template std::optional<BasicEntry<double>> parse_entry<double>(std::string_view, Expect);

}  // namespace complex
