#include "console/fixed_format.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace console {
namespace {

constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};

// An unsigned integer of up to 192 bits, in 32-bit limbs, least significant first.
struct Wide {
    std::uint32_t limb[6] = {};

    // Shifts left by `bits` (the value stays below 2^192).
    void shift_left(int bits) {
        for (; bits >= 32; bits -= 32) {
            for (int i = 5; i > 0; --i) limb[i] = limb[i - 1];
            limb[0] = 0;
        }
        if (bits == 0) return;
        for (int i = 5; i > 0; --i) limb[i] = (limb[i] << bits) | (limb[i - 1] >> (32 - bits));
        limb[0] <<= bits;
    }

    // Returns whether the value is zero.
    bool is_zero() const {
        for (std::uint32_t l : limb)
            if (l) return false;
        return true;
    }

    // Divides by 10^9 in place; returns the remainder.
    std::uint32_t divide_by_billion() {
        std::uint64_t rest = 0;
        for (int i = 5; i >= 0; --i) {
            const std::uint64_t part = (rest << 32) | limb[i];
            limb[i] = static_cast<std::uint32_t>(part / 1000000000u);
            rest = part % 1000000000u;
        }
        return static_cast<std::uint32_t>(rest);
    }
};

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

// Writes the digits of `scaled` * 2^shift, 2^64 or more, backwards before `end`.
char* scaled_digits_backwards(std::uint64_t scaled, int shift, int min_digits, char* end) {
    Wide n;
    n.limb[0] = static_cast<std::uint32_t>(scaled);
    n.limb[1] = static_cast<std::uint32_t>(scaled >> 32);
    n.shift_left(shift);
    for (;;) {
        const std::uint32_t chunk = n.divide_by_billion();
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
char* write_fixed(std::uint64_t q, int precision, char* out) {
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

}  // namespace

std::size_t format_fixed(float value, int precision, char* out) {
    char* p = out;
    if (std::signbit(value)) *p++ = '-';
    if (std::isnan(value) || std::isinf(value)) {
        std::memcpy(p, std::isnan(value) ? "nan" : "inf", 3);
        return static_cast<std::size_t>(p + 3 - out);
    }
    // |value| = m * 2^e with an integer m below 2^24.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu;
    const int biased = static_cast<int>(bits >> 23);
    const std::uint64_t m = biased ? (bits & 0x7FFFFFu) | 0x800000u : bits & 0x7FFFFFu;
    const int e = (biased ? biased : 1) - 150;

    // The digits of round(|value| * 10^precision), ties to even.
    const std::uint64_t scaled = m * kPowersOfTen[precision];  // below 2^54
    if (e >= 0 && e >= 64 - static_cast<int>(std::bit_width(scaled))) {
        // 2^64 and more: the digits come from a wider number.
        char digits[kMaxFixedLength];
        char* const end = digits + sizeof digits;
        const char* const begin = scaled_digits_backwards(scaled, e, precision + 1, end);
        return static_cast<std::size_t>(place_point(begin, end, precision, p) - out);
    }
    std::uint64_t q = 0;
    if (e >= 0) {
        q = scaled << e;
    } else if (-e < 64) {
        const int k = -e;
        q = scaled >> k;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << k) - 1);
        const std::uint64_t half = std::uint64_t{1} << (k - 1);
        if (rest > half || (rest == half && (q & 1))) ++q;
    }  // else below a half: 0
    return static_cast<std::size_t>(write_fixed(q, precision, p) - out);
}

std::size_t format_general(float value, int precision, char* out) {
    // The library's formatter is exact and the same on every platform: the
    // float widened to double has the same decimal expansion.
    const auto result = std::to_chars(out, out + kMaxGeneralLength, static_cast<double>(value),
                                      std::chars_format::general, precision);
    return static_cast<std::size_t>(result.ptr - out);
}

std::size_t format_engineering(float value, int precision, std::string_view micro, char* out) {
    if (std::isnan(value) || std::isinf(value)) return format_fixed(value, 0, out);
    // The correctly rounded digits and their decimal exponent: "d.ddde+XX".
    char scientific[32];
    const char* const end = std::to_chars(scientific, scientific + sizeof scientific, static_cast<double>(value),
                                          std::chars_format::scientific, precision - 1)
                                .ptr;
    const char* p = scientific;
    char* w = out;
    if (*p == '-') *w++ = *p++;
    char digits[10];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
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
        w = std::to_chars(w, out + kMaxGeneralLength, engineering).ptr;
    }
    return static_cast<std::size_t>(w - out);
}

}  // namespace console
