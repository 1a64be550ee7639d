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

namespace complex {

class Extended {
public:
    // +0.
    constexpr Extended() = default;

    // Returns `v` exactly.
    Extended(float v);  // NOLINT: floats enter implicitly, as operands do on the x87
    Extended(double) = delete;

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);

    // Returns the value rounded once to float.
    float to_float() const;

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

}  // namespace complex
