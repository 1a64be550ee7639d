// The functions of an expression over pairs of the rule's 64-bit number:
// each computed with the rule's own operations (series and exact
// reductions, as the phasor conversions are), so every platform gives the
// same bits. Each part is within a few units in the last place of 64 bits
// of the exact value, relative to the larger part, as the tests measure
// against a binary128 reference: sqrt and abs 2, ln and arg 3, exp 4; far
// inside the 2^-58 that makes each stored double the nearest one.
#pragma once

#include "complex/polar.hpp"

namespace complex {

// Returns sqrt(re^2 + im^2), the sum and the root each rounded once.
template <class T>
T modulus(T re, T im);

// Returns the principal square root of re + j im; a zero imaginary part
// counts as +0, so sqrt(-4) is 2j.
template <class T>
BasicRectangular<T> square_root(T re, T im);

// Returns e^(re + j im): e^re at angle im radians; |im| below 2^60, and
// |re| at most 5 546.
template <class T>
BasicRectangular<T> exponential(T re, T im);

// Returns the principal logarithm of re + j im, not zero: ln|z| + j arg(z),
// arg in (-pi, pi], a zero imaginary part counting as +0.
template <class T>
BasicRectangular<T> logarithm(T re, T im);

}  // namespace complex
