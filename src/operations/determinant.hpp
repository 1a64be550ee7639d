// Determinants by first-row minors.
//
// A determinant of order 1 is its element. One of order n >= 2 is the
// expansion by its first row: each minor M1k (row 1 and column k struck
// out) is a determinant of order n - 1 by this same rule, stored; then
//   re = r1 Mr1 - i1 Mi1, and for each k >= 2: re + s (rk Mrk), re - s (ik Mik)
//   im = r1 Mi1 + Mr1 i1, and for each k >= 2: im + s (rk Mik), im + s (Mrk ik)
// with s = + for odd k and - for even k, where rk + j ik is element (1, k),
// every operation by the evaluation rule and the result stored once. For
// order 2 this is z11 z22 - z12 z21 as one expression a part.
#pragma once

#include "complex/value.hpp"

namespace operations {

template <class T>
using Value = complex::BasicValue<T>;
template <class T>
using Matrix = complex::BasicMatrix<T>;
template <class T>
using Vector = complex::BasicVector<T>;

// A determinant and the first-row minors it was expanded by, as stored.
template <class T>
struct Determinant {
    Value<T> value;
    Vector<T> minors;  // M11 ... M1n, without the cofactor's sign; none for order 1
    bool left_range = false;  // a part of it or of a minor, at any depth, stored beyond T's normal range
    friend bool operator==(const Determinant&, const Determinant&) = default;
};

// Returns the determinant of `m` with its first-row minors.
template <class T>
Determinant<T> determinant(const Matrix<T>& m);

}  // namespace operations
