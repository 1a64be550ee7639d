// The evaluation rule: every stored quantity is one expression over stored
// values, evaluated left to right with a 64-bit significand as the x87's
// extended format does (so a product of two floats is exact) and rounded
// once, when it is stored, to the stored type (float, or double with
// --double). Later expressions read the stored value.
#pragma once

#include <cstring>
#include <type_traits>

#include "complex/extended.hpp"

namespace complex {

// The number the rule is evaluated in: the x87 itself where the program runs
// on one with its 64-bit precision (Linux on x86), and elsewhere the portable
// type that gives its results bit for bit, as the x87 tests prove.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__linux__) && __LDBL_MANT_DIG__ == 64
using Wide = long double;
#else
using Wide = Extended;
#endif

// Returns `v` as an extended operand.
inline Wide wide(float v) { return v; }
inline Wide wide(double v) { return v; }

// Returns the portable `v` as the rule's number `T`, bit for bit.
template <class T = Wide>
T as_wide(Extended v) {
    if constexpr (std::is_same_v<T, Extended>) {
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

// Returns `v` rounded once to the stored precision `T`: float, or with
// --double double.
template <class T = float>
T narrow(long double v) {
    return static_cast<T>(v);
}
template <class T = float>
T narrow(Extended v) {
    if constexpr (std::is_same_v<T, float>) return v.to_float();
    else return v.to_double();
}

}  // namespace complex
