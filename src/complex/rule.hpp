// The evaluation rule: every stored quantity is one expression over stored
// values, evaluated left to right with a 64-bit significand as the x87's
// extended format does (so a product of two floats is exact) and rounded
// once, when it is stored, to the stored type (float, or double with
// --double). Later expressions read the stored value.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "complex/extended.hpp"

namespace complex {

// The number the rule is evaluated in: the x87 itself where the program runs
// on one with its 64-bit precision (Linux on x86, and Windows on x86-64,
// whose precision the program sets at start), and elsewhere the portable
// type that gives its results bit for bit, as the x87 tests prove.
#if (((defined(__x86_64__) || defined(__i386__)) && defined(__linux__)) || \
     (defined(__x86_64__) && defined(_WIN64))) &&                           \
    __LDBL_MANT_DIG__ == 64
#define DETCOMPLEJOS_WIDE_IS_X87 1
using Wide = long double;
#else
#define DETCOMPLEJOS_WIDE_IS_X87 0
using Wide = Extended;
#endif

// Returns whether `T` is the portable number rather than the x87's own.
template <class T>
inline constexpr bool is_portable = std::is_same_v<T, Extended>;

// Returns `v` as an extended operand.
inline Wide wide(float v) { return v; }
inline Wide wide(double v) { return v; }

// The operations of the rule beyond + - * /, each for both of its numbers,
// the portable one and the x87's: each exact or rounded once to 64 bits.

// Returns the portable `v` as the rule's number `T`, bit for bit.
template <class T = Wide>
T as_wide(Extended v) {
    if constexpr (is_portable<T>) {
        return v;
    } else {
        static_assert(sizeof(T) >= 10, "the x87's 80-bit layout");
        const Extended::Bits b = v.bits();
        unsigned char bytes[sizeof(T)] = {};
        std::memcpy(bytes, &b.significand, 8);
        std::memcpy(bytes + 8, &b.sign_exponent, 2);
        T w;
        std::memcpy(&w, bytes, sizeof w);
        return w;
    }
}

// Returns the x87 register image of `v`, bit for bit.
template <class T>
Extended::Bits image(T v) {
    if constexpr (is_portable<T>) {
        return v.bits();
    } else {
        static_assert(sizeof(T) >= 10, "the x87's 80-bit layout");
        Extended::Bits b{};
        std::memcpy(&b.significand, &v, 8);
        std::memcpy(&b.sign_exponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
        return b;
    }
}

// Returns `v` exactly (|v| < 2^63).
template <class T>
T from_integer(std::int64_t v) {
    if constexpr (is_portable<T>) return Extended::from_integer(v);
    else return static_cast<T>(v);
}

// Returns `v` * 2^`power`, exactly.
template <class T>
T scaled(T v, std::int32_t power) {
    if constexpr (is_portable<T>) return v.scaled(power);
    else return std::ldexp(v, power);
}

// Returns the square root of `v`, rounded once: the x87's fsqrt.
template <class T>
T root(T v) {
    if constexpr (is_portable<T>) return sqrt(v);
    else return std::sqrt(v);
}

// Returns whether `v` is zero, of either sign.
template <class T>
bool is_zero(T v) {
    if constexpr (is_portable<T>) return v.is_zero();
    else return v == 0;
}

// Returns whether `v` is negative; a zero of either sign is not.
template <class T>
bool is_negative(T v) {
    return !is_zero(v) && (image(v).sign_exponent & 0x8000) != 0;
}

// Returns |v|.
template <class T>
T absolute(T v) {
    return is_negative(v) ? -v : v;
}

// Returns the binary exponent of `v`, not zero: 2^e <= |v| < 2^(e+1).
template <class T>
int binary_exponent(T v) {
    return (image(v).sign_exponent & 0x7FFF) - 16383;
}

// Returns pi * 2^`e`, rounded to 64 bits.
template <class T>
T pi_times_power_of_two(int e) {
    return as_wide<T>(Extended::from_bits(false, 1 + e, 0xc90fdaa22168c235u));
}

// Returns whether a > b: the sign of the rounded difference is exact.
template <class T>
bool exceeds(T a, T b) {
    const T d = a - b;
    return !is_zero(d) && !is_negative(d);
}

// Returns whether `v` is zero or finite with 2^-`power` <= |v| < 2^`power`,
// `power` below 16 383.
template <class T>
bool within(T v, std::int32_t power) {
    if constexpr (is_portable<T>) {
        return v.within(power);
    } else {
        static_assert(sizeof(T) >= 10, "the x87's 80-bit layout");
        std::uint16_t sign_exponent;
        std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
        const int exponent = (sign_exponent & 0x7FFF) - 16383;  // a NaN's and an infinity's is 16 384
        return v == 0 || (exponent >= -power && exponent < power);
    }
}

// Returns `v` rounded once to the stored precision `S`: float, or with
// --double double.
template <class S = float, class T>
S narrow(T v) {
    if constexpr (!is_portable<T>) return static_cast<S>(v);
    else if constexpr (std::is_same_v<S, float>) return v.to_float();
    else return v.to_double();
}

}  // namespace complex
