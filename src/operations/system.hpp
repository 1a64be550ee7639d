// Complex linear systems by Cramer's rule: each unknown xk is the
// determinant of the matrix with column k replaced by the independent terms
// over the determinant of the matrix, by the quotient's rule.
#pragma once

#include <array>
#include <optional>

#include "complex/value.hpp"
#include "operations/determinant.hpp"

namespace operations {

// What solving a system gives.
template <class T>
struct Solution {
    Determinant<T> coefficients;  // the matrix's determinant
    std::array<Matrix<T>, complex::kMaxOrder> replaced_matrices;  // column k replaced by the terms, the first `order`
    std::array<Determinant<T>, complex::kMaxOrder> replaced;      // their determinants
    std::optional<Vector<T>> unknowns;  // none where the determinant is zero: no unique solution
    bool left_range = false;  // a stored minor, determinant or unknown beyond T's normal range
};

// Returns the solution of `matrix` x = `terms`.
template <class T>
Solution<T> solve(const Matrix<T>& matrix, const Vector<T>& terms);

// Returns the digits that the worst unknown of `solution`, of `matrix` x =
// `terms`, keeps (complex/conditioning.hpp); 0 where it has none.
template <class T>
int trusted_digits(const Matrix<T>& matrix, const Vector<T>& terms, const Solution<T>& solution);

}  // namespace operations
