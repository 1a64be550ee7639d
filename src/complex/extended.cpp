#include "complex/extended.hpp"

#include <bit>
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
U128 multiply(std::uint64_t a, std::uint64_t b) {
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

}  // namespace

// ---------------------------------------------------------------------------
// In and out.

Extended::Extended(float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    negative_ = (bits >> 31) != 0;
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    const std::uint64_t fraction = bits & 0x7FFFFFu;
    if (biased == 0xFF) {
        kind_ = fraction ? Kind::nan : Kind::infinite;
        significand_ = fraction ? kTopBit | kQuietBit | fraction << 40 : kTopBit;  // loading quiets a NaN
    } else if (biased != 0) {
        kind_ = Kind::finite;
        exponent_ = static_cast<std::int32_t>(biased) - 127;
        significand_ = (fraction | 0x800000u) << 40;
    } else if (fraction != 0) {  // subnormal: normalised here
        kind_ = Kind::finite;
        const int zeros = std::countl_zero(fraction);
        exponent_ = 63 - zeros - 149;
        significand_ = fraction << zeros;
    }
}

float Extended::to_float() const {
    const std::uint32_t sign = negative_ ? 0x80000000u : 0;
    const auto make = [](std::uint32_t bits) { return std::bit_cast<float>(bits); };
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

Extended operator+(Extended a, Extended b) {
    using Kind = Extended::Kind;
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return Extended::pass_nan(a, b);
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::infinite) {
        if (a.kind_ == Kind::infinite && b.kind_ == Kind::infinite && a.negative_ != b.negative_)
            return Extended::default_nan();
        return a.kind_ == Kind::infinite ? a : b;
    }
    if (a.kind_ == Kind::zero && b.kind_ == Kind::zero) return {Kind::zero, a.negative_ && b.negative_, 0, 0};
    if (a.kind_ == Kind::zero) return b;
    if (b.kind_ == Kind::zero) return a;
    return Extended::add_finite(a, b);
}

Extended operator-(Extended a, Extended b) {
    if (b.kind_ != Extended::Kind::nan) b.negative_ = !b.negative_;  // a NaN passes on unchanged
    return a + b;
}

Extended operator*(Extended a, Extended b) {
    using Kind = Extended::Kind;
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return Extended::pass_nan(a, b);
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::infinite) {
        if (a.kind_ == Kind::zero || b.kind_ == Kind::zero) return Extended::default_nan();
        return {Kind::infinite, negative, 0, kTopBit};
    }
    if (a.kind_ == Kind::zero || b.kind_ == Kind::zero) return {Kind::zero, negative, 0, 0};
    U128 p = multiply(a.significand_, b.significand_);
    std::int32_t exponent = a.exponent_ + b.exponent_ + 1;
    if (!(p.high & kTopBit)) {
        p.high = p.high << 1 | p.low >> 63;
        p.low <<= 1;
        --exponent;
    }
    return Extended::round(negative, exponent, p.high, p.low, false);
}

Extended operator/(Extended a, Extended b) {
    using Kind = Extended::Kind;
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return Extended::pass_nan(a, b);
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == b.kind_ && (a.kind_ == Kind::infinite || a.kind_ == Kind::zero)) return Extended::default_nan();
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::zero) return {Kind::infinite, negative, 0, kTopBit};
    if (a.kind_ == Kind::zero || b.kind_ == Kind::infinite) return {Kind::zero, negative, 0, 0};

    // Long division, one quotient bit a step, the remainder kept below
    // twice the divisor (65 bits: `carry` is its top one).
    const std::uint64_t divisor = b.significand_;
    std::uint64_t remainder = a.significand_;
    bool carry = false;
    std::int32_t exponent = a.exponent_ - b.exponent_;
    if (remainder < divisor) {  // the quotient is below 1: start a bit lower
        carry = (remainder & kTopBit) != 0;
        remainder <<= 1;
        --exponent;
    }
    std::uint64_t quotient = 0;
    bool round_bit = false;
    for (int step = 0; step <= 64; ++step) {
        const bool bit = carry || remainder >= divisor;
        if (bit) remainder -= divisor;
        if (step < 64) {
            quotient = quotient << 1 | (bit ? 1 : 0);
            carry = (remainder & kTopBit) != 0;
            remainder <<= 1;
        } else {
            round_bit = bit;
        }
    }
    return Extended::round(negative, exponent, quotient, round_bit ? kTopBit : 0, remainder != 0);
}

}  // namespace complex
