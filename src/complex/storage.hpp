// The working storage of the calculator and the rule by which it is computed.
//
// Evaluation rule: every stored quantity is one expression over stored
// floats, evaluated left to right with a 64-bit significand as the x87's
// extended format does (so a product of two floats is exact) and rounded to
// float once, when it is stored. Later expressions read the stored float.
#pragma once

#include <cstring>
#include <optional>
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

// A complex value as stored.
template <class T>
struct BasicValue {
    T re = 0, im = 0;
};

// The values the names of an expression stand for: the last result of a,
// b, c or v, and the unknowns of the last system solved; none until then.
template <class T>
struct BasicNames {
    std::optional<BasicValue<T>> ans;
    std::optional<BasicValue<T>> x[3];
};

// The variables every operation shares for the whole run, each stored as a
// `T`. Complex values are pairs of real (r, re...) and imaginary (im...)
// parts; matrices are row-major.
template <class T>
struct BasicStorage {
    unsigned char sl = 0;      // last key read
    T r[9] = {}, im[9] = {};   // working matrix (2x2 in the first four)
    T r3[9] = {}, im3[9] = {}; // coefficient matrix as entered
    T rind[3] = {}, imind[3] = {};  // independent terms
    T r3t[3] = {}, im3t[3] = {};    // determinants with column k replaced
    T re2 = 0, im2 = 0;             // 2x2 determinant
    T recof1 = 0, recof2 = 0, recof3 = 0;  // first-row minors, real parts
    T imcof1 = 0, imcof2 = 0, imcof3 = 0;  // and imaginary parts
    T ret = 0, imt = 0;             // 3x3 determinant
    T a = 0, b = 0;                 // dividend
    T c = 0, d = 0;                 // divisor
    T rd = 0, id = 0;               // quotient
    short i = 0;                    // loop index
    short last_system = 0;          // equations of the last system of d or e; 0: none yet
    BasicNames<T> names;            // what ans and x1 to x3 stand for
};

// The storage of floats, the calculator's own.
using Value = BasicValue<float>;
using Names = BasicNames<float>;
using Storage = BasicStorage<float>;

}  // namespace complex
