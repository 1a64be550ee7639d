// The evaluation rule's number: the x87 extended format, in portable code.
//
// A value has a sign, a 64-bit significand and an exponent. Floats enter
// exactly; every addition, subtraction, multiplication and division rounds
// once to 64 bits, to nearest, ties to even; storing rounds once to float,
// with subnormals and overflow to infinity as IEEE 754 gives them. Zeros keep
// their IEEE signs. Infinities and NaNs behave as on the x87: an invalid
// operation (0 * inf, inf - inf, 0 / 0, inf / inf) gives the x87's default
// NaN, whose sign bit is set, and a NaN operand passes through quieted.
//
// The exponent has no limit: the expressions the calculator evaluates, a few
// operations over floats, stay far inside the x87's range (below 2^600 and
// above 2^-600), where it neither overflows nor underflows, so there the
// results are the x87's bit for bit, on every architecture.
#pragma once

#include <cstdint>

#include "complex/portable.hpp"

namespace complex {

class Extended {
public:
    // +0.
    constexpr Extended() = default;

    // Returns `v` exactly.
    Extended(float v);  // NOLINT: floats enter implicitly, as operands do on the x87

    // Returns `v` exactly: the stored doubles of --double.
    Extended(double v);  // NOLINT: as floats do

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);

    // Returns `v` exactly (|v| < 2^63).
    static Extended from_integer(std::int64_t v);

    // Returns sign * significand * 2^(exponent - 63), `significand` with its
    // top bit set: a constant given bit for bit.
    static constexpr Extended from_bits(bool negative, std::int32_t exponent, std::uint64_t significand) {
        return {Kind::finite, negative, exponent, significand};
    }

    // Returns the value times 2^`power`, exactly.
    Extended scaled(std::int32_t power) const;

    // Returns -value, exactly.
    friend Extended operator-(Extended a) {
        if (a.kind_ != Kind::nan) a.negative_ = !a.negative_;
        return a;
    }

    // Returns the square root rounded once to 64 bits, to nearest; the root
    // of a negative number is the default NaN, and sqrt(-0) is -0.
    friend Extended sqrt(Extended a);

    // Returns the value rounded once to float.
    float to_float() const;

    // Returns the value rounded once to double.
    double to_double() const;

    // Returns whether the value is zero, of either sign.
    bool is_zero() const { return kind_ == Kind::zero; }

    // Returns whether the value is zero or finite with 2^-power <= |value| <
    // 2^power.
    bool within(std::int32_t power) const {
        return kind_ == Kind::zero || (kind_ == Kind::finite && exponent_ >= -power && exponent_ < power);
    }

    // The x87 register image: the sign and 15-bit biased exponent, and the
    // 64-bit significand with its explicit integer bit.
    struct Bits {
        std::uint16_t sign_exponent;
        std::uint64_t significand;
        friend bool operator==(const Bits&, const Bits&) = default;
    };

    // Returns the value in the x87's 80-bit layout.
    Bits bits() const;

private:
    enum class Kind : std::uint8_t { zero, finite, infinite, nan };

    constexpr Extended(Kind kind, bool negative, std::int32_t exponent, std::uint64_t significand)
        : kind_(kind), negative_(negative), exponent_(exponent), significand_(significand) {}

    // Returns a float that is not a normal number: zero, subnormal, inf, NaN.
    static Extended from_unusual(std::uint32_t bits);

    // Returns a * b for any operands.
    static Extended multiply(Extended a, Extended b);

    // Returns a + b for any operands.
    static Extended add(Extended a, Extended b);

    // Returns the x87's default NaN, the answer to an invalid operation.
    static Extended default_nan();

    // Returns the NaN an operation on `a` and `b`, one of them a NaN, passes on.
    static Extended pass_nan(Extended a, Extended b);

    // Returns a + b for finite, non-zero operands.
    static Extended add_finite(Extended a, Extended b);

    // Returns sign * (high, low) * 2^(exponent - 63) rounded to 64 bits, with
    // `sticky` telling of bits below `low`; `high` has its top bit set.
    static Extended round(bool negative, std::int32_t exponent, std::uint64_t high, std::uint64_t low, bool sticky);

    Kind kind_ = Kind::zero;
    bool negative_ = false;
    std::int32_t exponent_ = 0;       // finite: value = significand * 2^(exponent - 63)
    std::uint64_t significand_ = 0;   // finite: top bit set; NaN: the payload, quiet bit set
};

// The operations the calculator does most, inline: a normal float entering,
// and the exact product of two floats' significands.

inline Extended::Extended(float v) {
    const auto bits = complex::bit_cast<std::uint32_t>(v);
    const std::uint32_t biased = bits >> 23 & 0xFF;
    if (biased == 0 || biased == 0xFF) {
        *this = from_unusual(bits);
        return;
    }
    kind_ = Kind::finite;
    negative_ = (bits >> 31) != 0;
    exponent_ = static_cast<std::int32_t>(biased) - 127;
    significand_ = std::uint64_t{(bits & 0x7FFFFFu) | 0x800000u} << 40;
}

inline Extended operator*(Extended a, Extended b) {
    constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 40) - 1;
    if (a.kind_ != Extended::Kind::finite || b.kind_ != Extended::Kind::finite ||
        ((a.significand_ | b.significand_) & kBelowFloat) != 0)
        return Extended::multiply(a, b);
    // 24 bits times 24: at most 48 bits, so exact.
    const std::uint64_t product = (a.significand_ >> 40) * (b.significand_ >> 40);
    const bool top = (product >> 47) != 0;
    return {Extended::Kind::finite, a.negative_ != b.negative_, a.exponent_ + b.exponent_ + (top ? 1 : 0),
            product << (top ? 16 : 17)};
}

inline Extended operator+(Extended a, Extended b) {
    if (a.kind_ == Extended::Kind::finite && b.kind_ == Extended::Kind::finite) return Extended::add_finite(a, b);
    return Extended::add(a, b);
}

inline Extended operator-(Extended a, Extended b) {
    if (b.kind_ != Extended::Kind::nan) b.negative_ = !b.negative_;  // a NaN passes on unchanged
    return a + b;
}

}  // namespace complex
