#include "console/number_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "complex/natural.hpp"
#include "complex/portable.hpp"

namespace console {
namespace {

constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};

// Returns the next decimal digit of the fraction `f` / 2^`point`, and
// leaves in `f` the fraction that follows it.
std::uint32_t next_digit(complex::Natural& f, int point) {
    f.multiply_add(10, 0);
    return f.take_from(point);
}

// Writes the decimal digits of `n` (at least `min_digits`) backwards, ending
// just before `end`; returns where they begin.
char* digits_backwards(std::uint64_t n, int min_digits, char* end) {
    do {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
        --min_digits;
    } while (n != 0 || min_digits > 0);
    return end;
}

// Writes the digits of `scaled` * 2^shift (at least `min_digits`) backwards,
// ending just before `end`; returns where they begin.
char* scaled_digits_backwards(std::uint64_t scaled, int shift, int min_digits, char* end) {
    complex::Natural n(scaled);
    n.shift_left(shift);
    for (;;) {
        const std::uint32_t chunk = n.divide(1000000000u);
        if (n.is_zero()) return digits_backwards(chunk, min_digits, end);
        end = digits_backwards(chunk, 9, end);
        min_digits -= 9;
    }
}

// The two digits of 0 to 99, one pair after another.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes `q` / 10^precision with `precision` decimals at `out`, which has
// room for kMaxFixedLength characters; returns the end.
[[gnu::always_inline]] inline char* write_fixed(std::uint64_t q, int precision, char* out) {
    // Built backwards in a scratch buffer, then copied as one block of fixed
    // size, which is cheaper than a copy of the exact length.
    constexpr std::size_t kBlock = 32;  // 20 digits of 2^64, the point and nine decimals fit
    static_assert(kBlock <= kMaxFixedLength);
    char scratch[2 * kBlock];
    char* const end = scratch + kBlock;
    char* w = end;
    for (int k = 0; k < precision; ++k, q /= 10) *--w = static_cast<char>('0' + q % 10);
    if (precision > 0) *--w = '.';
    const auto pair = [&w](std::uint64_t n) {
        *--w = kDigitPairs[2 * n + 1];
        *--w = kDigitPairs[2 * n];
    };
    for (; q >= 100; q /= 100) pair(q % 100);
    if (q >= 10) {
        pair(q);
    } else {
        *--w = static_cast<char>('0' + q);
    }
    std::memcpy(out, w, kBlock);
    return out + (end - w);
}

// Copies the digits [begin, end) to `p` with a point before the last
// `precision` of them; returns the end.
char* place_point(const char* begin, const char* end, int precision, char* p) {
    const char* const point = end - precision;
    while (begin < point) *p++ = *begin++;
    if (precision > 0) *p++ = '.';
    while (begin < end) *p++ = *begin++;
    return p;
}

// Rounds the digits [begin, begin + count) to nearest, ties to even, on the
// next digit `next` and `sticky` (more beyond it); returns whether a carry
// left the first digit (all became 0).
bool round_digits(char* begin, int count, char next, bool sticky) {
    const bool odd = count > 0 && (begin[count - 1] - '0') % 2 == 1;
    if (!(next > '5' || (next == '5' && (sticky || odd)))) return false;
    int k = count - 1;
    for (; k >= 0 && begin[k] == '9'; --k) begin[k] = '0';
    if (k < 0) return true;
    ++begin[k];
    return false;
}

// Returns the significant digits of zero: all zeros, exponent 0.
Significant zero_digits() {
    Significant s;
    std::memset(s.digits, '0', sizeof s.digits);
    return s;
}

// Returns the first `count` of the significant digits `digits`, which holds
// one more and has room for as many as a Significant keeps, rounded to
// nearest, ties to even, on that one and `sticky` (more beyond it);
// `exponent` is the decimal exponent of the first.
Significant rounded_digits(char* digits, int count, bool sticky, int exponent) {
    if (round_digits(digits, count, digits[count], sticky)) {  // 99..9 became 100..0
        digits[0] = '1';
        ++exponent;
    }
    Significant s;
    std::memcpy(s.digits, digits, sizeof s.digits);  // those after the first `count` are not read
    s.exponent = exponent;
    return s;
}

// Appends the digits [begin, end) to the `n` of `digits` while it holds at
// most `count`, and tells of any other than 0 beyond them in `sticky`.
void append_digits(const char* begin, const char* end, char* digits, int& n, int count, bool& sticky) {
    for (; begin < end; ++begin) {
        if (n <= count) digits[n++] = *begin;
        else sticky = sticky || *begin != '0';
    }
}

// Returns `scaled` / 2^`k` (k > 0) rounded to nearest, ties to even: 0 once
// k is 64 or more, the value then below a half.
std::uint64_t halved_rounded(std::uint64_t scaled, int k) {
    if (k >= 64) return 0;
    const std::uint64_t q = scaled >> k;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << k) - 1);
    const std::uint64_t half = std::uint64_t{1} << (k - 1);
    return rest > half || (rest == half && (q & 1)) ? q + 1 : q;
}

// A finite |value| as m * 2^e, with an integer m below 2^24 for a float and
// below 2^53 for a double.
struct Binary {
    std::uint64_t m;
    int e;
};

// Returns |value| as m * 2^e.
Binary binary_of(float value) {
    const std::uint32_t bits = complex::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu;
    const int biased = static_cast<int>(bits >> 23);
    return {biased ? (bits & 0x7FFFFFu) | 0x800000u : bits & 0x7FFFFFu, (biased ? biased : 1) - 150};
}
Binary binary_of(double value) {
    const std::uint64_t bits = complex::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    return {biased ? fraction | (std::uint64_t{1} << 52) : fraction, (biased ? biased : 1) - 1075};
}

// Writes the minus sign of a negative `value` at `out`, then "nan" or
// "inf" where it is not finite; returns the end, and whether the value is
// finite (its digits are still to come).
template <class T>
std::pair<char*, bool> start_number(T value, char* out) {
    if (std::signbit(value)) *out++ = '-';
    if (!std::isnan(value) && !std::isinf(value)) return {out, true};
    std::memcpy(out, std::isnan(value) ? "nan" : "inf", 3);
    return {out + 3, false};
}

}  // namespace

Significant significant_digits(float value, int count) {
    const auto [m, e] = binary_of(value);
    if (m == 0) return zero_digits();
    // The digits of the integer part, then those of the fraction, until one
    // more than `count` significant ones are known; the rest only as sticky.
    char digits[64];
    int n = 0, exponent = -1;
    bool sticky = false;
    if (e >= 0 || (e > -64 && (m >> -e) != 0)) {
        char integer[48];
        char* const end = integer + sizeof integer;
        const char* begin = e >= 0 ? (e >= 64 - 24 ? scaled_digits_backwards(m, e, 1, end)
                                                  : digits_backwards(m << e, 1, end))
                                   : digits_backwards(m >> -e, 1, end);
        exponent = static_cast<int>(end - begin) - 1;
        append_digits(begin, end, digits, n, count, sticky);
    }
    if (e < 0 && e >= -60) {
        // The fraction f / 2^-e, f below 2^60: its digits in 64-bit steps.
        const int point = -e;
        const std::uint64_t mask = (std::uint64_t{1} << point) - 1;
        std::uint64_t f = m & mask;
        while (f != 0 && n <= count) {
            f *= 10;
            const auto digit = static_cast<char>('0' + (f >> point));
            f &= mask;
            if (n == 0 && digit == '0') {
                --exponent;  // a leading zero of the fraction
                continue;
            }
            digits[n++] = digit;
        }
        sticky = sticky || f != 0;
    } else if (e < 0) {
        // The fraction f / 2^-e, as a natural f below 2^-e (at most 2^149).
        const int point = -e;
        complex::Natural f(point >= 64 ? m : m & ((std::uint64_t{1} << point) - 1));
        while (!f.is_zero() && n <= count) {
            const auto digit = static_cast<char>('0' + next_digit(f, point));
            if (n == 0 && digit == '0') {
                --exponent;  // a leading zero of the fraction
                continue;
            }
            digits[n++] = digit;
        }
        sticky = sticky || !f.is_zero();
    }
    while (n <= count) digits[n++] = '0';
    return rounded_digits(digits, count, sticky, exponent);
}

std::size_t format_fixed(float value, int precision, char* out) {
    const auto [p, finite] = start_number(value, out);
    if (!finite) return static_cast<std::size_t>(p - out);
    const auto [m, e] = binary_of(value);

    // The digits of round(|value| * 10^precision), ties to even.
    const std::uint64_t scaled = m * kPowersOfTen[precision];  // below 2^54
    if (e >= 0 && e >= 64 - static_cast<int>(std::bit_width(scaled))) {
        // 2^64 and more: the digits come from a wider number.
        char digits[kMaxFixedLength];
        char* const end = digits + sizeof digits;
        const char* const begin = scaled_digits_backwards(scaled, e, precision + 1, end);
        return static_cast<std::size_t>(place_point(begin, end, precision, p) - out);
    }
    const std::uint64_t q = e >= 0 ? scaled << e : halved_rounded(scaled, -e);
    return static_cast<std::size_t>(write_fixed(q, precision, p) - out);
}

namespace {

// ---------------------------------------------------------------------------
// The exact digits of a double.

// The exact decimal expansion of a finite |value|: its integer digits, then
// its fraction's digits one at a time.
class Expansion {
public:
    explicit Expansion(double value) {
        auto [m, e] = binary_of(value);
        char* const end = integer_ + sizeof integer_;
        begin_ = end;
        if (m == 0) return;
        // m odd: the fewest fraction bits, as those of a float's value.
        const int zeros = std::countr_zero(m);
        m >>= zeros;
        e += zeros;
        std::uint64_t whole = 0, fraction = 0;
        if (e >= 0) {
            if (e >= 64 - static_cast<int>(std::bit_width(m))) {
                begin_ = scaled_digits_backwards(m, e, 1, end);
                return;
            }
            whole = m << e;
        } else {
            point_ = -e;
            whole = point_ < 64 ? m >> point_ : 0;
            fraction = point_ < 64 ? m & ((std::uint64_t{1} << point_) - 1) : m;
        }
        if (whole != 0) begin_ = digits_backwards(whole, 1, end);
        if (point_ <= 60) {
            small_ = fraction;
        } else {
            big_.assign(fraction);
            big_fraction_ = true;
        }
    }

    // Returns the integer part's digits; empty below 1.
    std::string_view integer() const { return {begin_, static_cast<std::size_t>(integer_ + sizeof integer_ - begin_)}; }

    // Returns the next digit of the fraction, '0' past its end.
    char next() {
        if (big_fraction_) return static_cast<char>('0' + next_digit(big_, point_));
        if (point_ == 0) return '0';
        small_ *= 10;
        const auto digit = static_cast<char>('0' + (small_ >> point_));
        small_ &= (std::uint64_t{1} << point_) - 1;
        return digit;
    }

    // Returns whether a digit other than 0 is left in the fraction.
    bool more() const { return big_fraction_ ? !big_.is_zero() : small_ != 0; }

private:
    char integer_[320];
    const char* begin_;
    int point_ = 0;  // the fraction is its natural over 2^point_
    std::uint64_t small_ = 0;
    complex::Natural big_;
    bool big_fraction_ = false;
};

template <class T>
std::size_t general_of(T value, int precision, char* out) {
    auto [p, finite] = start_number(value, out);
    if (!finite) return static_cast<std::size_t>(p - out);
    const Significant s = significant_digits(value, precision);
    // %g: plain digits for exponents from -4 to below the precision, else
    // the exponent form; trailing zeros dropped either way.
    int count = precision;
    while (count > 1 && s.digits[count - 1] == '0') --count;
    if (s.exponent < -4 || s.exponent >= precision) {
        *p++ = s.digits[0];
        if (count > 1) {
            *p++ = '.';
            for (int k = 1; k < count; ++k) *p++ = s.digits[k];
        }
        *p++ = 'e';
        *p++ = s.exponent < 0 ? '-' : '+';
        const int magnitude = s.exponent < 0 ? -s.exponent : s.exponent;
        if (magnitude < 10) *p++ = '0';
        p = std::to_chars(p, p + 3, magnitude).ptr;
    } else if (s.exponent >= 0) {
        const int whole = s.exponent + 1;
        for (int k = 0; k < whole; ++k) *p++ = k < count ? s.digits[k] : '0';
        if (count > whole) {
            *p++ = '.';
            for (int k = whole; k < count; ++k) *p++ = s.digits[k];
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int k = -1; k > s.exponent; --k) *p++ = '0';
        for (int k = 0; k < count; ++k) *p++ = s.digits[k];
    }
    return static_cast<std::size_t>(p - out);
}

template <class T>
std::size_t engineering_of(T value, int precision, std::string_view micro, char* out) {
    if (std::isnan(value) || std::isinf(value)) return format_fixed(static_cast<float>(value), 0, out);
    char* w = out;
    if (std::signbit(value)) *w++ = '-';
    const Significant s = significant_digits(value, precision);
    const char* const digits = s.digits;
    const int count = precision;
    const int exponent = s.exponent;
    // The exponent as a multiple of 3, and the one to three digits before the point.
    const int engineering = exponent >= 0 ? exponent / 3 * 3 : -((2 - exponent) / 3 * 3);
    const int whole = exponent - engineering + 1;
    for (int k = 0; k < whole; ++k) *w++ = k < count ? digits[k] : '0';
    if (count > whole) {
        *w++ = '.';
        for (int k = whole; k < count; ++k) *w++ = digits[k];
    }
    static constexpr const char* kPrefixes[] = {"y", "z", "a", "f", "p", "n", nullptr, "m", "",
                                                "k", "M", "G", "T", "P", "E", "Z", "Y"};
    if (engineering >= -24 && engineering <= 24) {
        const char* prefix = kPrefixes[(engineering + 24) / 3];
        const std::string_view text = prefix ? std::string_view(prefix) : micro;
        std::memcpy(w, text.data(), text.size());
        w += text.size();
    } else {
        *w++ = 'e';
        char exponent[8];
        const char* const end = std::to_chars(exponent, exponent + sizeof exponent, engineering).ptr;
        w = std::copy(static_cast<const char*>(exponent), end, w);
    }
    return static_cast<std::size_t>(w - out);
}

}  // namespace

Significant significant_digits(double value, int count) {
    if (value == 0) return zero_digits();
    Expansion x(value);
    char digits[40];
    int n = 0;
    bool sticky = false;
    const std::string_view whole = x.integer();
    int exponent = static_cast<int>(whole.size()) - 1;
    append_digits(whole.data(), whole.data() + whole.size(), digits, n, count, sticky);
    if (whole.empty()) {
        char d = x.next();
        for (; d == '0'; d = x.next()) --exponent;  // leading zeros of the fraction
        digits[n++] = d;
    }
    while (n <= count) digits[n++] = x.next();
    return rounded_digits(digits, count, sticky || x.more(), exponent);
}

std::size_t format_fixed(double value, int precision, char* out) {
    auto [p, finite] = start_number(value, out);
    if (!finite) return static_cast<std::size_t>(p - out);
    // With at most 3 decimals, m * 10^precision fits 64 bits, as a float's
    // does.
    const auto [m, e] = binary_of(value);
    if (precision <= 3 && e < 0) {
        const std::uint64_t scaled = m * kPowersOfTen[precision];  // below 2^63
        return static_cast<std::size_t>(write_fixed(halved_rounded(scaled, -e), precision, p) - out);
    }
    Expansion x(value);
    char digits[kMaxDoubleLength];
    const std::string_view whole = x.integer();
    int n = 0;
    digits[n++] = '0';  // room for a carry
    if (whole.empty()) digits[n++] = '0';
    for (const char c : whole) digits[n++] = c;
    const int integer_end = n;
    for (int k = 0; k < precision; ++k) digits[n++] = x.next();
    const char next = x.next();
    if (round_digits(digits + 1, n - 1, next, x.more())) digits[0] = '1';
    const int first = digits[0] == '1' ? 0 : 1;
    for (int k = first; k < integer_end; ++k) *p++ = digits[k];
    if (precision > 0) {
        *p++ = '.';
        for (int k = integer_end; k < n; ++k) *p++ = digits[k];
    }
    return static_cast<std::size_t>(p - out);
}

std::size_t format_general(float value, int precision, char* out) { return general_of(value, precision, out); }
std::size_t format_general(double value, int precision, char* out) { return general_of(value, precision, out); }

std::size_t format_engineering(float value, int precision, std::string_view micro, char* out) {
    return engineering_of(value, precision, micro, out);
}
std::size_t format_engineering(double value, int precision, std::string_view micro, char* out) {
    return engineering_of(value, precision, micro, out);
}

}  // namespace console
