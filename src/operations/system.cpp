/*
 * Fills one Solution step by step: the determinant of the matrix, then for each column the
 * replaced matrix and its determinant, then the quotients over the first determinant. The range
 * flag gathers from every determinant and every quotient taken. The digit count is worked out
 * afterwards from the same matrix, terms and solution.
 */
#include "operations/system.hpp"

#include <cassert>

#include "complex/conditioning.hpp"
#include "operations/quotient.hpp"

namespace operations {

template <class T>
Solution<T> solve(const Matrix<T>& matrix, const Vector<T>& terms) {
    const int n = matrix.order();
    assert(terms.size() == n);
    Solution<T> s;
    s.coefficients = determinant(matrix);
    s.left_range = s.coefficients.left_range;
    for (int k = 0; k < n; ++k) {
        Matrix<T>& replaced_matrix = s.replaced_matrices[static_cast<std::size_t>(k)];
        replaced_matrix = matrix.with_column(k, terms);
        Determinant<T>& replaced = s.replaced[static_cast<std::size_t>(k)];
        replaced = determinant(replaced_matrix);
        s.left_range = s.left_range || replaced.left_range;
    }
    Vector<T> unknowns(n);
    for (int k = 0; k < n; ++k) {
        const auto x = quotient(s.replaced[static_cast<std::size_t>(k)].value, s.coefficients.value);
        // An empty quotient returns with `unknowns` unset but the matrices and determinants
        // already filled. Building the unknowns in a local vector keeps a partial answer out of
        // the result.
        if (!x) return s;
        unknowns[k] = x->value;
        s.left_range = s.left_range || x->left_range;
    }
    s.unknowns = unknowns;
    return s;
}

template <class T>
int trusted_digits(const Matrix<T>& matrix, const Vector<T>& terms, const Solution<T>& solution) {
    return solution.unknowns ? complex::trusted_digits(matrix, terms, *solution.unknowns) : 0;
}

// Floats, and doubles with --double.
template Solution<float> solve(const Matrix<float>&, const Vector<float>&);
template Solution<double> solve(const Matrix<double>&, const Vector<double>&);
template int trusted_digits(const Matrix<float>&, const Vector<float>&, const Solution<float>&);
template int trusted_digits(const Matrix<double>&, const Vector<double>&, const Solution<double>&);

}  // namespace operations
