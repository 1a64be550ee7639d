#include "complex/extended.hpp"
#include "complex/portable.hpp"

#include <limits>

namespace complex {
namespace {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "stored values are IEEE single precision");

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr int kBias = 16383;

// A 128-bit unsigned number as two halves; plain 64-bit arithmetic, since
// 32-bit targets have no 128-bit integer type.
struct U128 {
    std::uint64_t high = 0, low = 0;
};

// Returns a * b exactly.
U128 multiply_exactly(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// Returns `v` * 2^64 shifted right by `d` bits; `sticky` tells whether bits
// fell off the end.
U128 shift_right(std::uint64_t v, std::int64_t d, bool& sticky) {
    sticky = false;
    if (d == 0) return {v, 0};
    if (d < 64) return {v >> d, v << (64 - d)};
    if (d == 64) return {0, v};
    if (d < 128) {
        sticky = (v << (128 - d)) != 0;
        return {0, v >> (d - 64)};
    }
    sticky = v != 0;
    return {0, 0};
}

// Returns (high * 2^64 + low) / divisor, and the remainder in `remainder`,
// for high < divisor and a divisor with its top bit set: two divisions of
// 64 by 32 bits, each corrected (Knuth's algorithm D, two digits of 32 bits).
std::uint64_t divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor, std::uint64_t& remainder) {
    constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
    const std::uint64_t d1 = divisor >> 32, d0 = divisor & 0xFFFFFFFFu;
    const std::uint64_t n1 = low >> 32, n0 = low & 0xFFFFFFFFu;

    std::uint64_t q1 = high / d1, rest = high - q1 * d1;
    while (q1 >= kDigit || q1 * d0 > (rest << 32 | n1)) {
        --q1;
        rest += d1;
        if (rest >= kDigit) break;
    }
    const std::uint64_t middle = (high << 32 | n1) - q1 * divisor;  // below the divisor

    std::uint64_t q0 = middle / d1;
    rest = middle - q0 * d1;
    while (q0 >= kDigit || q0 * d0 > (rest << 32 | n0)) {
        --q0;
        rest += d1;
        if (rest >= kDigit) break;
    }
    remainder = (middle << 32 | n0) - q0 * divisor;
    return q1 << 32 | q0;
}

}  // namespace

// ---------------------------------------------------------------------------
// In and out.

Extended Extended::from_unusual(std::uint32_t bits) {
    const bool negative = (bits >> 31) != 0;
    const std::uint64_t fraction = bits & 0x7FFFFFu;
    if ((bits >> 23 & 0xFF) == 0xFF) {
        if (fraction == 0) return {Kind::infinite, negative, 0, kTopBit};
        return {Kind::nan, negative, 0, kTopBit | kQuietBit | fraction << 40};  // loading quiets a NaN
    }
    if (fraction == 0) return {Kind::zero, negative, 0, 0};
    const int zeros = std::countl_zero(fraction);  // a subnormal, normalised here
    return {Kind::finite, negative, 63 - zeros - 149, fraction << zeros};
}

float Extended::to_float() const {
    const std::uint32_t sign = negative_ ? 0x80000000u : 0;
    const auto make = [](std::uint32_t bits) { return complex::bit_cast<float>(bits); };
    switch (kind_) {
    case Kind::zero:
        return make(sign);
    case Kind::infinite:
        return make(sign | 0x7F800000u);
    case Kind::nan:
        return make(sign | 0x7F800000u | static_cast<std::uint32_t>(significand_ >> 40 & 0x7FFFFFu));
    case Kind::finite:
        break;
    }
    if (exponent_ > 127) return make(sign | 0x7F800000u);
    // Bits kept: 24 for a normal float, fewer below 2^-126.
    const std::int32_t shift = exponent_ >= -126 ? 40 : 40 + (-126 - exponent_);
    if (shift > 64) return make(sign);  // below half the least subnormal
    const std::uint64_t kept = shift == 64 ? 0 : significand_ >> shift;
    const std::uint64_t rest = shift == 64 ? significand_ : significand_ & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    auto rounded = static_cast<std::uint32_t>(kept + ((rest > half || (rest == half && (kept & 1))) ? 1 : 0));
    if (shift > 40) return make(sign | rounded);  // a subnormal, or the least normal it rounded up to
    std::int32_t exponent = exponent_;
    if (rounded == 0x1000000u) {
        rounded >>= 1;
        ++exponent;
    }
    if (exponent > 127) return make(sign | 0x7F800000u);
    return make(sign | static_cast<std::uint32_t>(exponent + 127) << 23 | (rounded & 0x7FFFFFu));
}

Extended::Extended(double v) {
    const auto bits = complex::bit_cast<std::uint64_t>(v);
    negative_ = (bits >> 63) != 0;
    const auto biased = static_cast<std::int32_t>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        kind_ = fraction == 0 ? Kind::infinite : Kind::nan;
        significand_ = fraction == 0 ? kTopBit : kTopBit | kQuietBit | fraction << 11;  // loading quiets a NaN
        return;
    }
    if (biased == 0 && fraction == 0) {
        kind_ = Kind::zero;
        return;
    }
    kind_ = Kind::finite;
    if (biased == 0) {  // a subnormal: normalised, exactly
        const int zeros = std::countl_zero(fraction);
        significand_ = fraction << zeros;
        exponent_ = -1022 - (zeros - 11);
        return;
    }
    significand_ = (fraction | (std::uint64_t{1} << 52)) << 11;
    exponent_ = biased - 1023;
}

double Extended::to_double() const {
    const std::uint64_t sign = negative_ ? std::uint64_t{1} << 63 : 0;
    constexpr std::uint64_t kInfinity = std::uint64_t{0x7FF} << 52;
    const auto make = [](std::uint64_t bits) { return complex::bit_cast<double>(bits); };
    switch (kind_) {
    case Kind::zero:
        return make(sign);
    case Kind::infinite:
        return make(sign | kInfinity);
    case Kind::nan:
        return make(sign | kInfinity | (significand_ >> 11 & ((std::uint64_t{1} << 52) - 1)));
    case Kind::finite:
        break;
    }
    if (exponent_ > 1023) return make(sign | kInfinity);
    // Bits kept: 53 for a normal double, fewer below 2^-1022.
    const std::int32_t shift = exponent_ >= -1022 ? 11 : 11 + (-1022 - exponent_);
    if (shift > 64) return make(sign);  // below half the least subnormal
    const std::uint64_t kept = shift == 64 ? 0 : significand_ >> shift;
    const std::uint64_t rest = shift == 64 ? significand_ : significand_ & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    std::uint64_t rounded = kept + ((rest > half || (rest == half && (kept & 1))) ? 1 : 0);
    if (shift > 11) return make(sign | rounded);  // a subnormal, or the least normal it rounded up to
    std::int32_t exponent = exponent_;
    if (rounded == std::uint64_t{1} << 53) {
        rounded >>= 1;
        ++exponent;
    }
    if (exponent > 1023) return make(sign | kInfinity);
    return make(sign | static_cast<std::uint64_t>(exponent + 1023) << 52 | (rounded & ((std::uint64_t{1} << 52) - 1)));
}

Extended::Bits Extended::bits() const {
    const auto sign = static_cast<std::uint16_t>(negative_ ? 0x8000u : 0);
    switch (kind_) {
    case Kind::zero:
        return {sign, 0};
    case Kind::infinite:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), kTopBit};
    case Kind::nan:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), significand_};
    case Kind::finite:
        break;
    }
    return {static_cast<std::uint16_t>(sign | (exponent_ + kBias)), significand_};
}

Extended Extended::from_integer(std::int64_t v) {
    if (v == 0) return {};
    const bool negative = v < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const int zeros = std::countl_zero(magnitude);
    return {Kind::finite, negative, 63 - zeros, magnitude << zeros};
}

Extended Extended::scaled(std::int32_t power) const {
    Extended v = *this;
    if (v.kind_ == Kind::finite) v.exponent_ += power;
    return v;
}

// ---------------------------------------------------------------------------
// Special operands.

Extended Extended::default_nan() { return {Kind::nan, true, 0, kTopBit | kQuietBit}; }

Extended Extended::pass_nan(Extended a, Extended b) {
    if (a.kind_ != Kind::nan) return b;
    if (b.kind_ != Kind::nan) return a;
    // Two NaNs: the larger significand, and of equal ones the positive.
    if (a.significand_ != b.significand_) return a.significand_ > b.significand_ ? a : b;
    return a.negative_ ? b : a;
}

// ---------------------------------------------------------------------------
// Rounding.

Extended Extended::round(bool negative, std::int32_t exponent, std::uint64_t high, std::uint64_t low, bool sticky) {
    const bool half = (low & kTopBit) != 0;
    const bool above_half = (low << 1) != 0 || sticky;
    if (half && (above_half || (high & 1))) {
        if (++high == 0) {
            high = kTopBit;
            ++exponent;
        }
    }
    return {Kind::finite, negative, exponent, high};
}

// ---------------------------------------------------------------------------
// Arithmetic.

Extended Extended::add_finite(Extended a, Extended b) {
    // a is the larger in magnitude.
    if (a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_)) {
        const Extended t = a;
        a = b;
        b = t;
    }
    bool sticky = false;
    U128 small = shift_right(b.significand_, std::int64_t{a.exponent_} - b.exponent_, sticky);
    std::int32_t exponent = a.exponent_;
    if (a.negative_ == b.negative_) {
        std::uint64_t high = a.significand_ + small.high;
        std::uint64_t low = small.low;
        if (high < a.significand_) {  // carried out: one bit more
            sticky = sticky || (low & 1);
            low = low >> 1 | high << 63;
            high = high >> 1 | kTopBit;
            ++exponent;
        }
        return round(a.negative_, exponent, high, low, sticky);
    }
    // Bits lost to the right only lie beyond the 65th bit of a difference
    // that moves left by one bit at most: one set bit stands for them.
    if (sticky) small.low |= 1;
    std::uint64_t low = 0 - small.low;
    std::uint64_t high = a.significand_ - small.high - (small.low != 0 ? 1 : 0);
    if (high == 0 && low == 0) return {};  // x - x is +0
    const int zeros = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
    if (zeros >= 64) {
        high = low << (zeros - 64);
        low = 0;
    } else if (zeros > 0) {
        high = high << zeros | low >> (64 - zeros);
        low <<= zeros;
    }
    return round(a.negative_, exponent - zeros, high, low, false);
}

Extended Extended::add(Extended a, Extended b) {
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return Extended::pass_nan(a, b);
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::infinite) {
        if (a.kind_ == Kind::infinite && b.kind_ == Kind::infinite && a.negative_ != b.negative_)
            return default_nan();
        return a.kind_ == Kind::infinite ? a : b;
    }
    if (a.kind_ == Kind::zero && b.kind_ == Kind::zero) return {Kind::zero, a.negative_ && b.negative_, 0, 0};
    if (a.kind_ == Kind::zero) return b;
    if (b.kind_ == Kind::zero) return a;
    return add_finite(a, b);
}

Extended Extended::multiply(Extended a, Extended b) {
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return pass_nan(a, b);
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::infinite) {
        if (a.kind_ == Kind::zero || b.kind_ == Kind::zero) return default_nan();
        return {Kind::infinite, negative, 0, kTopBit};
    }
    if (a.kind_ == Kind::zero || b.kind_ == Kind::zero) return {Kind::zero, negative, 0, 0};
    U128 p = multiply_exactly(a.significand_, b.significand_);
    std::int32_t exponent = a.exponent_ + b.exponent_ + 1;
    if (!(p.high & kTopBit)) {
        p.high = p.high << 1 | p.low >> 63;
        p.low <<= 1;
        --exponent;
    }
    return round(negative, exponent, p.high, p.low, false);
}

Extended operator/(Extended a, Extended b) {
    using Kind = Extended::Kind;
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return Extended::pass_nan(a, b);
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == b.kind_ && (a.kind_ == Kind::infinite || a.kind_ == Kind::zero)) return Extended::default_nan();
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::zero) return {Kind::infinite, negative, 0, kTopBit};
    if (a.kind_ == Kind::zero || b.kind_ == Kind::infinite) return {Kind::zero, negative, 0, 0};

    const std::uint64_t divisor = b.significand_;
    std::int32_t exponent = a.exponent_ - b.exponent_;
    std::uint64_t quotient, remainder;
    bool round_bit;
    if (a.significand_ >= divisor) {
        // The quotient is 1.xxx: its 1, then 64 bits more, the last of
        // them the rounding bit.
        const std::uint64_t below = divide(a.significand_ - divisor, 0, divisor, remainder);
        quotient = kTopBit | below >> 1;
        round_bit = (below & 1) != 0;
    } else {
        // The quotient is 0.1xxx: 64 bits, then the rounding bit from the
        // remainder doubled (compared without overflowing).
        --exponent;
        quotient = divide(a.significand_, 0, divisor, remainder);
        round_bit = remainder >= divisor - remainder;
        if (round_bit) remainder = remainder - (divisor - remainder);
    }
    const bool sticky = remainder != 0;
    return Extended::round(negative, exponent, quotient, round_bit ? kTopBit : 0, sticky);
}

Extended sqrt(Extended a) {
    using Kind = Extended::Kind;
    if (a.kind_ == Kind::nan || a.kind_ == Kind::zero) return a;
    if (a.negative_) return Extended::default_nan();
    if (a.kind_ == Kind::infinite) return a;

    // value = significand * 2^(exponent - 63) = N * 2^(exponent - 63 - s)
    // with N = significand * 2^s, and s chosen to make the power even; the
    // root of the 128-bit N has 64 bits, found two bits of N at a time.
    const int s = ((a.exponent_ - 63) & 1) != 0 ? 63 : 64;
    const U128 n = s == 64 ? U128{a.significand_, 0} : U128{a.significand_ >> 1, a.significand_ << 63};
    std::uint64_t root = 0;
    U128 rest;  // n's bits taken so far, minus root^2
    for (int pair = 63; pair >= 0; --pair) {
        const std::uint64_t two = (pair >= 32 ? n.high >> (2 * (pair - 32)) : n.low >> (2 * pair)) & 3;
        rest = {rest.high << 2 | rest.low >> 62, rest.low << 2 | two};
        // The trial 4 * root + 1, against rest.
        const U128 trial{root >> 62, root << 2 | 1};
        if (rest.high > trial.high || (rest.high == trial.high && rest.low >= trial.low)) {
            rest = {rest.high - trial.high - (rest.low < trial.low ? 1 : 0), rest.low - trial.low};
            root = root << 1 | 1;
        } else {
            root <<= 1;
        }
    }
    // Rounded up when n - root^2 exceeds root: (root + 1/2)^2 is no integer.
    std::int32_t exponent = (a.exponent_ - 63 - s) / 2 + 63;
    if (rest.high != 0 || rest.low > root) {
        if (++root == 0) {
            root = kTopBit;
            ++exponent;
        }
    }
    return {Kind::finite, false, exponent, root};
}

}  // namespace complex
