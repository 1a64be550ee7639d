#include "console/number_format.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "complex/natural.hpp"
#include "complex/portable.hpp"

namespace console {
namespace {

// 10^k for k from 0 to 19, every power of ten below 2^64.
constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& x : powers) {
        x = p;
        p *= 10;
    }
    return powers;
}();

// The two digits of 0 to 99, one pair after another.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the 9 decimal digits of `n` < 10^9, 0s first where it has fewer,
// ending just before `end`.
[[gnu::always_inline]] inline void nine_digits_before(std::uint64_t n, char* end) {
    // The first digit is the integer part of n / 10^8 in fixed point with
    // 57 fraction bits; each next two that of the fraction times 100. With
    // 2^57 / 10^8 rounded up, y exceeds the exact n / 10^8 by less than
    // n < 10^9 units; the four steps times 100 leave that below 10^17 <
    // 2^57, less than the distance from any exact fraction to the next
    // digit: every digit is exact.
    constexpr int kPoint = 57;
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << kPoint) - 1;
    constexpr std::uint64_t kScale = ((std::uint64_t{1} << kPoint) + 100000000 - 1) / 100000000;
    char* const out = end - 9;
    std::uint64_t y = n * kScale;
    out[0] = static_cast<char>('0' + (y >> kPoint));
    for (int k = 1; k < 9; k += 2) {
        y = (y & kFraction) * 100;
        const char* const pair = &kDigitPairs[2 * (y >> kPoint)];
        out[k] = pair[0];
        out[k + 1] = pair[1];
    }
}

// Writes the `count` (1 to 18) decimal digits of `n` < 10^count ending just
// before `end`, after 0s up to 9 or 18 digits: the 9 or 18 characters before
// `end` are written.
[[gnu::always_inline]] inline void digits_before(std::uint64_t n, int count, char* end) {
    if (count > 9) {
        nine_digits_before(n / 1000000000, end - 9);
        n %= 1000000000;
    }
    nine_digits_before(n, end);
}

// Returns the count of decimal digits of `n`, 0 for 0.
int decimal_width(std::uint64_t n) {
    const int below = static_cast<int>(std::bit_width(n)) * 1233 >> 12;  // floor(log10(2^bits))
    return below + (n >= kPowersOfTen[static_cast<std::size_t>(below)] ? 1 : 0);
}

// Writes the decimal digits of `n` (at least `min_digits`, at least one)
// backwards, nine at a time, ending just before `end`, where up to 8
// characters before them may be written too; returns where they begin.
char* digits_backwards(std::uint64_t n, int min_digits, char* end) {
    for (;; end -= 9, n /= 1000000000, min_digits -= 9) {
        const int count = std::max({1, min_digits, decimal_width(n)});
        nine_digits_before(n % 1000000000, end);
        if (count <= 9) return end - count;
    }
}

// Returns the next decimal digit of the fraction `f` / 2^`point`, and
// leaves in `f` the fraction that follows it.
std::uint32_t next_digit(complex::Natural& f, int point) {
    f.multiply_add(10, 0);
    return f.take_from(point);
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

// Writes `q` / 10^precision with `precision` decimals at `out`, which has
// room for 32 characters; returns the end.
[[gnu::always_inline]] inline char* write_fixed(std::uint64_t q, int precision, char* out) {
    // Built backwards in a scratch buffer, then copied as one block of fixed
    // size, which is cheaper than a copy of the exact length.
    constexpr std::size_t kBlock = 32;  // the 20 digits of 2^64 and the point fit
    static_assert(1 + kBlock <= kMaxFixedLength);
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

// ---------------------------------------------------------------------------
// Numbers of one or two machine words: most values' digits in a few exact
// integer operations.

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Wide;
#else
using Wide = std::uint64_t;
#endif
constexpr int kWideBits = 8 * sizeof(Wide);

// Returns the count of significant bits of `x`, a 64-bit word or a Wide.
template <class U>
int bit_width_of(U x) {
    int n = 0;
    if constexpr (sizeof(U) > 8) {
        if ((x >> 32 >> 32) != 0) {
            n = 64;
            x >>= 32;
            x >>= 32;
        }
    }
    return n + static_cast<int>(std::bit_width(static_cast<std::uint64_t>(x)));
}

// Returns round(`scaled` * 2^e), ties to even, where it fits 64 bits;
// `scaled` is below 2^(width of U - 1), U a 64-bit word or a Wide.
template <class U>
[[gnu::always_inline]] inline std::optional<std::uint64_t> rounded_shifted(U scaled, int e) {
    U q;
    if (e >= 0) {
        if (bit_width_of(scaled) + e > 64) return std::nullopt;
        q = scaled << e;
    } else {
        const int k = -e;
        if (k >= static_cast<int>(8 * sizeof(U))) return 0;  // below a half
        q = scaled >> k;
        const U rest = scaled & ((U{1} << k) - 1);
        const U half = U{1} << (k - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    }
    if (static_cast<std::uint64_t>(q) != q) return std::nullopt;
    return static_cast<std::uint64_t>(q);
}

// 5^k for k from 0 while it fits a Wide.
constexpr auto kPowersOfFive = [] {
    std::array<Wide, kWideBits == 128 ? 56 : 28> powers{};
    Wide p = 1;
    for (Wide& x : powers) {
        x = p;
        p *= 5;
    }
    return powers;
}();

// Returns the decimal exponent of the first digit of m * 2^e (m > 0), or one
// below it: floor(log10(2^b)) for the b of 2^b <= m * 2^e < 2^(b + 1).
int decimal_exponent_at_most(Binary b) {
    const int bits = static_cast<int>(std::bit_width(b.m)) - 1 + b.e;
    return (bits * 78913) >> 18;  // 78913 / 2^18 below log10(2): exact for |bits| < 1200
}

// Returns floor(`x` * 2^t), known to be below 2^64, and whether a fraction
// was left; U a 64-bit word or a Wide.
template <class U>
std::pair<std::uint64_t, bool> floor_shifted(U x, int t) {
    if (t >= 0) return {static_cast<std::uint64_t>(x << t), false};
    return {static_cast<std::uint64_t>(x >> -t), (x & ((U{1} << -t) - 1)) != 0};
}

// Returns floor(`whole` / 10^k) and whether a remainder was left.
std::pair<std::uint64_t, bool> floor_divided(std::uint64_t whole, int k) {
    const std::uint64_t ten = kPowersOfTen[static_cast<std::size_t>(k)];
    return {whole / ten, whole % ten != 0};
}

// Returns floor(m * 2^e * 10^s), known to be below 10^19, and whether a
// fraction was left, where m * 5^s fits a Wide (s >= 0) or m * 2^e a 64-bit
// word (s < 0).
[[gnu::always_inline]] inline std::optional<std::pair<std::uint64_t, bool>> scaled_by_ten(Binary b, int s) {
    const int width = static_cast<int>(std::bit_width(b.m));
    if (s >= 0) {
        // m * 5^s * 2^(s + e).
        if (s >= static_cast<int>(kPowersOfFive.size())) return std::nullopt;
        const Wide five = kPowersOfFive[static_cast<std::size_t>(s)];
        const int bits = width + bit_width_of(five);
        if (bits <= 64) return floor_shifted(b.m * static_cast<std::uint64_t>(five), s + b.e);
        if (bits > kWideBits) return std::nullopt;
        return floor_shifted(Wide{b.m} * five, s + b.e);
    }
    // floor(m * 2^e), at least 10, over 10^-s.
    if (b.e < 0) {
        auto [q, rest] = floor_divided(b.m >> -b.e, -s);
        return std::pair{q, rest || (b.m & ((std::uint64_t{1} << -b.e) - 1)) != 0};
    }
    if (width + b.e > 64) return std::nullopt;
    return floor_divided(b.m << b.e, -s);
}

// A finite |value| rounded to `count` significant digits: `digits`, of
// exactly `count` digits (0 for zero), and the decimal exponent of its first.
struct Decimal {
    std::uint64_t digits;
    int exponent;
};

// Returns m * 2^e (m > 0) rounded to `count` significant digits, to
// nearest, ties to even, where the exact products fit a Wide.
[[gnu::always_inline]] inline std::optional<Decimal> word_decimal(Binary b, int count) {
    // Scaled so that count + 1 or count + 2 digits stand before the point.
    int exponent = decimal_exponent_at_most(b);
    const auto scaled = scaled_by_ten(b, count - exponent);
    if (!scaled) return std::nullopt;
    auto [digits, sticky] = *scaled;
    if (digits >= kPowersOfTen[static_cast<std::size_t>(count + 1)]) {  // the exponent was one more
        sticky = sticky || digits % 10 != 0;
        digits /= 10;
        ++exponent;
    }
    const std::uint64_t next = digits % 10;
    digits /= 10;
    if (next > 5 || (next == 5 && (sticky || digits % 2 == 1))) ++digits;
    if (digits == kPowersOfTen[static_cast<std::size_t>(count)]) {  // 99..9 became 100..0
        digits /= 10;
        ++exponent;
    }
    return Decimal{digits, exponent};
}

// ---------------------------------------------------------------------------
// The exact digits of a double, for the values beyond the words' reach.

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

// Returns a finite |value| > 0 rounded to `count` significant digits, to
// nearest, ties to even, from its expansion.
Decimal expanded_decimal(double value, int count) {
    Expansion x(value);
    char digits[40];
    int n = 0;
    bool sticky = false;
    const std::string_view whole = x.integer();
    int exponent = static_cast<int>(whole.size()) - 1;
    for (const char c : whole) {
        if (n <= count) digits[n++] = c;
        else sticky = sticky || c != '0';
    }
    if (whole.empty()) {
        char d = x.next();
        for (; d == '0'; d = x.next()) --exponent;  // leading zeros of the fraction
        digits[n++] = d;
    }
    while (n <= count) digits[n++] = x.next();
    if (round_digits(digits, count, digits[count], sticky || x.more())) {  // 99..9 became 100..0
        digits[0] = '1';
        ++exponent;
    }
    Decimal d{0, exponent};
    for (int k = 0; k < count; ++k) d.digits = d.digits * 10 + static_cast<std::uint64_t>(digits[k] - '0');
    return d;
}

// Writes a finite |value| with `precision` decimals from its expansion at
// `p`; returns the end.
char* expanded_fixed(double value, int precision, char* p) {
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
    return p;
}

// ---------------------------------------------------------------------------
// The formats.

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

// Returns a finite |value| rounded to `count` significant digits.
template <class T>
Decimal decimal_of(T value, int count) {
    const Binary b = binary_of(value);
    if (b.m == 0) return {0, 0};
    if (const auto d = word_decimal(b, count)) return *d;
    return expanded_decimal(static_cast<double>(value), count);
}

// Writes a finite |value| = m * 2^e with `precision` decimals at `p` where
// m * 10^precision takes more than a 64-bit word: from a Wide's exact
// product where it fits, else from the expansion; returns the end.
[[gnu::noinline]] char* wide_fixed(double value, Binary b, int precision, char* p) {
    const std::uint64_t ten = kPowersOfTen[static_cast<std::size_t>(precision)];
    if (std::bit_width(b.m) + std::bit_width(ten) < kWideBits)
        if (const auto q = rounded_shifted(Wide{b.m} * ten, b.e)) return write_fixed(*q, precision, p);
    return expanded_fixed(value, precision, p);
}

template <class T>
std::size_t fixed_of(T value, int precision, char* out) {
    const auto [p, finite] = start_number(value, out);
    if (!finite) return static_cast<std::size_t>(p - out);
    // round(m * 2^e * 10^precision) in a 64-bit word: for a float, below
    // 2^24 * 10^9, and for a double with up to 3 decimals, below 2^53 * 10^3.
    const Binary b = binary_of(value);
    if (sizeof(T) == sizeof(float) || precision <= 3)
        if (const auto q = rounded_shifted(b.m * kPowersOfTen[static_cast<std::size_t>(precision)], b.e))
            return static_cast<std::size_t>(write_fixed(*q, precision, p) - out);
    return static_cast<std::size_t>(wide_fixed(static_cast<double>(value), b, precision, p) - out);
}

// Puts the point after the first `whole` (at least one) of the `count`
// digits at `d`, which has room for 34 characters, 0s after them where
// count <= whole and no point; returns the end. The 0s and the digits after
// the point move as blocks of fixed size, cheaper than their exact length.
char* place_point(char* d, int count, int whole) {
    if (count <= whole) {
        std::memset(d + count, '0', 16);
        return d + whole;
    }
    char rest[16];
    std::memcpy(rest, d + whole, sizeof rest);
    d[whole] = '.';
    std::memcpy(d + whole + 1, rest, sizeof rest);
    return d + count + 1;
}

// The room of the text the general and engineering formats write for a
// float or a double, which they fill whole.
template <class T>
constexpr std::size_t kTextRoom = sizeof(T) == sizeof(float) ? kMaxGeneralLength : 32;
static_assert(kTextRoom<double> <= kMaxDoubleLength);

// Writes `value` as "%.Pg" does; where `scale` is given, an exponent form
// stops before its "e" and leaves the exponent there (0 for plain digits).
template <class T>
std::size_t general_of(T value, int precision, char* out, int* scale = nullptr) {
    if (scale) *scale = 0;
    auto [p, finite] = start_number(value, out);
    if (!finite) return static_cast<std::size_t>(p - out);
    const auto [digits, exponent] = decimal_of(value, precision);
    // %g: plain digits for exponents from -4 to below the precision, else
    // the exponent form; trailing zeros dropped either way. Written in a
    // scratch buffer, room before the digits for "0.000", copied out as one
    // block.
    char text[64];
    char* const d = text + 18;
    digits_before(digits, precision, d + precision);
    int count = precision;
    while (count > 1 && d[count - 1] == '0') --count;
    const char* begin = d;
    char* end;
    if (exponent < -4 || exponent >= precision) {
        end = place_point(d, count, 1);
        if (scale) {
            *scale = exponent;
            std::memcpy(p, begin, kTextRoom<T> - 1);
            return static_cast<std::size_t>(p - out + (end - begin));
        }
        *end++ = 'e';
        *end++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100) *end++ = static_cast<char>('0' + magnitude / 100);
        std::memcpy(end, &kDigitPairs[2 * (magnitude % 100)], 2);
        end += 2;
    } else if (exponent >= 0) {
        end = place_point(d, count, exponent + 1);
    } else {
        std::memset(d - 5, '0', 5);
        begin = d - 1 + exponent;  // "0." and -exponent - 1 zeros
        d[exponent] = '.';
        end = d + count;
    }
    std::memcpy(p, begin, kTextRoom<T> - 1);
    return static_cast<std::size_t>(p - out + (end - begin));
}

// Writes `value` in engineering notation; where `scale` is given, the
// digits alone, their power of ten left there.
template <class T>
std::size_t engineering_of(T value, int precision, std::string_view micro, char* out, int* scale = nullptr) {
    if (scale) *scale = 0;
    if (std::isnan(value) || std::isinf(value)) return format_fixed(static_cast<float>(value), 0, out);
    const auto [digits, exponent] = decimal_of(value, precision);
    char text[64];
    char* begin = text + 18;
    digits_before(digits, precision, begin + precision);
    // The exponent as a multiple of 3, and the one to three digits before the point.
    const int engineering = exponent >= 0 ? exponent / 3 * 3 : -((2 - exponent) / 3 * 3);
    char* w = place_point(begin, precision, exponent - engineering + 1);
    static constexpr const char* kPrefixes[] = {"y", "z", "a", "f", "p", "n", nullptr, "m", "",
                                                "k", "M", "G", "T", "P", "E", "Z", "Y"};
    if (scale) {
        *scale = engineering;
    } else if (engineering >= -24 && engineering <= 24) {
        const char* prefix = kPrefixes[(engineering + 24) / 3];
        const std::string_view shown = prefix ? std::string_view(prefix) : micro;
        std::memcpy(w, shown.data(), shown.size());
        w += shown.size();
    } else {
        *w++ = 'e';
        if (engineering < 0) *w++ = '-';
        const int magnitude = engineering < 0 ? -engineering : engineering;
        char digits[16];
        char* const end = digits + sizeof digits;
        const char* const first = digits_backwards(static_cast<std::uint64_t>(magnitude), 1, end);
        std::memcpy(w, first, static_cast<std::size_t>(end - first));
        w += end - first;
    }
    if (std::signbit(value)) *--begin = '-';
    std::memcpy(out, begin, kTextRoom<T>);
    return static_cast<std::size_t>(w - begin);
}

// Returns the significant digits of a finite |value|, as text.
template <class T>
Significant significant_of(T value, int count) {
    const Decimal d = decimal_of(value, count);
    char text[18];
    digits_before(d.digits, count, text + sizeof text);
    Significant s;
    std::memcpy(s.digits, text + sizeof text - count, static_cast<std::size_t>(count));
    s.exponent = d.exponent;
    return s;
}

}  // namespace

Significant significant_digits(float value, int count) { return significant_of(value, count); }
Significant significant_digits(double value, int count) { return significant_of(value, count); }

std::size_t format_fixed(float value, int precision, char* out) { return fixed_of(value, precision, out); }
std::size_t format_fixed(double value, int precision, char* out) { return fixed_of(value, precision, out); }

std::size_t format_general(float value, int precision, char* out) { return general_of(value, precision, out); }
std::size_t format_general(double value, int precision, char* out) { return general_of(value, precision, out); }

std::size_t format_engineering(float value, int precision, std::string_view micro, char* out) {
    return engineering_of(value, precision, micro, out);
}
std::size_t format_engineering(double value, int precision, std::string_view micro, char* out) {
    return engineering_of(value, precision, micro, out);
}

Scaled format_general_scaled(float value, int precision, char* out) {
    Scaled s;
    s.length = general_of(value, precision, out, &s.exponent);
    return s;
}
Scaled format_general_scaled(double value, int precision, char* out) {
    Scaled s;
    s.length = general_of(value, precision, out, &s.exponent);
    return s;
}
Scaled format_engineering_scaled(float value, int precision, char* out) {
    Scaled s;
    s.length = engineering_of(value, precision, "", out, &s.exponent);
    return s;
}
Scaled format_engineering_scaled(double value, int precision, char* out) {
    Scaled s;
    s.length = engineering_of(value, precision, "", out, &s.exponent);
    return s;
}

}  // namespace console
