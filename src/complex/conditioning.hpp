// How far the unknowns of a system can be trusted: the condition number of
// its coefficient matrix against the precision it is stored in.
#pragma once

#include "complex/value.hpp"

namespace complex {

// Returns k, the largest whole number from 0 to 17 with kappa * 2^-24 <=
// 10^-k, where kappa = |A| |A^-1| in the infinity norm (the largest row sum
// of moduli) of the matrix A of order 2 to 8; A^-1 is its adjugate over its
// determinant for orders 2 and 3, and comes by Gauss-Jordan elimination with
// partial pivoting from order 4 on. It is computed in double with IEEE
// operations only, on A scaled exactly by a power of two, so that every
// platform agrees and no scale changes it.
int trusted_digits(const BasicMatrix<float>& a);

// The same for a matrix of doubles, against 2^-53.
int trusted_digits(const BasicMatrix<double>& a);

}  // namespace complex
