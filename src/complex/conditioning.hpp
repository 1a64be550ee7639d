// How far the unknowns of a system can be trusted: the digits that the worst
// unknown keeps, from what the rounding of the stored data allows and from
// what Cramer's arithmetic kept.
#pragma once

#include "complex/value.hpp"

namespace complex {

// Returns k, the largest whole number from 0 to 17 with e <= 10^-k, for the
// unknowns `x` that Cramer's rule gave for the stored system `a` x = `b` of
// order 2 to 8; e is the largest over the unknowns of the sum of
//   (|A^-1| (|A| |x~| + |b|))_k * u, the change that a rounding of every
//     stored part by its unit u (2^-24) can make, and
//   2 |x_k - x~_k|, what the rule's arithmetic lost against x~,
// over |x~_k|, where x~ is the solution of the same stored system by
// Gaussian elimination with partial pivoting in the rule's 64-bit number.
// An unknown whose |x~_k| is below u times the largest |x~_j| counts as
// zero and is measured against that largest; when every one is zero,
// nothing is lost. A stored unknown that is not finite, or a matrix that the
// elimination finds singular, gives 0. Moduli are roots of sums of squares.
int trusted_digits(const BasicMatrix<float>& a, const BasicVector<float>& b, const BasicVector<float>& x);

// The same for a system of doubles, against u = 2^-53.
int trusted_digits(const BasicMatrix<double>& a, const BasicVector<double>& b, const BasicVector<double>& x);

// The same computed in the portable number whatever the platform's own, for
// the tests that hold the two alike.
template <class S>
int trusted_digits_portable(const BasicMatrix<S>& a, const BasicVector<S>& b, const BasicVector<S>& x);

}  // namespace complex
