#include "complex/conditioning.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

#include "complex/extended.hpp"
#include "complex/rule.hpp"

namespace complex {
namespace {

// A complex value in the rule's number `T`.
template <class T>
struct Z {
    T re, im;
};

template <class T>
Z<T> operator+(Z<T> a, Z<T> b) {
    return {a.re + b.re, a.im + b.im};
}
template <class T>
Z<T> operator-(Z<T> a, Z<T> b) {
    return {a.re - b.re, a.im - b.im};
}
template <class T>
Z<T> operator*(Z<T> a, Z<T> b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Returns a / b, b not zero.
template <class T>
Z<T> operator/(Z<T> a, Z<T> b) {
    const T d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

// Returns |z|, the root of the sum of squares.
template <class T>
T modulus(Z<T> z) {
    return root(z.re * z.re + z.im * z.im);
}

// Returns the larger of `a` and `b`.
template <class T>
T larger(T a, T b) {
    return exceeds(b, a) ? b : a;
}

// Returns the stored `v` times 2^`power`, exactly.
template <class T, class S>
Z<T> widened(const BasicValue<S>& v, int power) {
    return {scaled(T(v.re), power), scaled(T(v.im), power)};
}

// A matrix and columns of order up to kMaxOrder in `T`; of a matrix the
// functions below write and read only the first `n` rows and columns, and
// no more is set or copied.
template <class T>
using Square = std::array<std::array<Z<T>, kMaxOrder>, kMaxOrder>;
template <class T>
using Column = std::array<Z<T>, kMaxOrder>;
template <class T>
using Reals = std::array<T, kMaxOrder>;

// The factors of Gaussian elimination with partial pivoting: the
// multipliers below the diagonal, U on and above it, and the rows in the
// order they were taken.
template <class T>
struct Factored {
    int n = 0;
    Square<T> lu;
    std::array<int, kMaxOrder> rows;
    bool singular = false;
};

// Factors `f`, whose `lu` holds the `n` x `n` matrix, each pivot the
// element of its column with the largest |re| + |im|.
template <class T>
void factor(Factored<T>& f) {
    const auto n = static_cast<std::size_t>(f.n);
    for (std::size_t i = 0; i < n; ++i) f.rows[i] = static_cast<int>(i);
    auto size = [](Z<T> z) { return absolute(z.re) + absolute(z.im); };
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (auto i = k + 1; i < n; ++i)
            if (exceeds(size(f.lu[i][k]), size(f.lu[pivot][k]))) pivot = i;
        if (is_zero(size(f.lu[pivot][k]))) {
            f.singular = true;
            return;
        }
        if (pivot != k) {
            for (std::size_t j = 0; j < n; ++j) std::swap(f.lu[k][j], f.lu[pivot][j]);
            std::swap(f.rows[k], f.rows[pivot]);
        }
        for (auto i = k + 1; i < n; ++i) {
            const Z<T> l = f.lu[i][k] / f.lu[k][k];
            f.lu[i][k] = l;
            for (auto j = k + 1; j < n; ++j) f.lu[i][j] = f.lu[i][j] - l * f.lu[k][j];
        }
    }
}

// Puts into `y` the solution of the factored system for the column `b`.
template <class T>
void solve_factored(const Factored<T>& f, const Column<T>& b, Column<T>& y) {
    const auto n = static_cast<std::size_t>(f.n);
    for (std::size_t i = 0; i < n; ++i) {
        y[i] = b[static_cast<std::size_t>(f.rows[i])];
        for (std::size_t j = 0; j < i; ++j) y[i] = y[i] - f.lu[i][j] * y[j];
    }
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = i + 1; j < n; ++j) y[i] = y[i] - f.lu[i][j] * y[j];
        y[i] = y[i] / f.lu[i][i];
    }
}

// Returns the binary exponent of the largest part among `values`, 0 for
// zeros.
template <class S>
int largest_exponent(std::span<const BasicValue<S>> values) {
    S largest = 0;
    for (const BasicValue<S>& v : values) largest = std::fmax(largest, std::fmax(std::fabs(v.re), std::fabs(v.im)));
    int exponent = 0;
    std::frexp(largest, &exponent);
    return exponent;
}

// Returns the largest whole k from 0 to 17 with `e` <= 10^-k.
int digits_within(double e) {
    static constexpr double kPowers[] = {1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
                                         1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0};
    for (int k = 0; k < 18; ++k)
        if (e <= kPowers[k]) return 17 - k;
    return 0;  // not even one digit, or no finite figure at all
}

// Returns the figure of trusted_digits in `T`, for the storage's unit
// 2^-`unit_bits`.
template <class T, class S>
int trusted_digits_in(const BasicMatrix<S>& m, const BasicVector<S>& terms, const BasicVector<S>& unknowns,
                      int unit_bits) {
    const int n = m.order();
    const auto un = static_cast<std::size_t>(n);
    for (const BasicValue<S>& v : unknowns.values())
        if (!std::isfinite(v.re) || !std::isfinite(v.im)) return 0;
    // The matrix and the terms scaled exactly by powers of two that bring
    // their largest parts near 1, and the unknowns with them: the figure
    // does not change, and no value leaves the range of the rule. The
    // matrix goes straight into the factors, its moduli kept first.
    const int matrix_power = -largest_exponent(m.elements()), terms_power = -largest_exponent(terms.values());
    Factored<T> f;
    f.n = n;
    std::array<Reals<T>, kMaxOrder> moduli;
    Column<T> b{}, x{};
    for (std::size_t i = 0; i < un; ++i) {
        for (std::size_t j = 0; j < un; ++j) {
            f.lu[i][j] = widened<T>(m(static_cast<int>(i), static_cast<int>(j)), matrix_power);
            moduli[i][j] = modulus(f.lu[i][j]);
        }
        b[i] = widened<T>(terms[static_cast<int>(i)], terms_power);
        x[i] = widened<T>(unknowns[static_cast<int>(i)], terms_power - matrix_power);
    }
    factor(f);
    if (f.singular) return 0;
    Column<T> stable{};
    solve_factored(f, b, stable);
    // |A| |x~| + |b|, then |A^-1| times it, A^-1 a column at a time.
    Reals<T> stable_moduli{}, reach{}, bound{};
    for (std::size_t j = 0; j < un; ++j) stable_moduli[j] = modulus(stable[j]);
    for (std::size_t i = 0; i < un; ++i) {
        T sum = modulus(b[i]);
        for (std::size_t j = 0; j < un; ++j) sum = sum + moduli[i][j] * stable_moduli[j];
        reach[i] = sum;
    }
    Column<T> unit{}, inverse_column{};
    for (std::size_t j = 0; j < un; ++j) {
        unit[j] = {T(1.0f), T(0.0f)};
        solve_factored(f, unit, inverse_column);
        unit[j] = {T(0.0f), T(0.0f)};
        for (std::size_t k = 0; k < un; ++k) bound[k] = bound[k] + modulus(inverse_column[k]) * reach[j];
    }
    const T u = scaled(T(1.0f), -unit_bits);
    T largest = T(0.0f);
    for (std::size_t k = 0; k < un; ++k) largest = larger(largest, stable_moduli[k]);
    if (is_zero(largest)) return 17;  // every unknown is zero: nothing is lost
    T worst = T(0.0f);
    for (std::size_t k = 0; k < un; ++k) {
        T against = stable_moduli[k];
        if (!exceeds(against, largest * u)) against = largest;  // an unknown that counts as zero
        const T lost = modulus(x[k] - stable[k]) * T(2.0f);
        worst = larger(worst, (bound[k] * u + lost) / against);
    }
    return digits_within(narrow<double>(worst));
}

}  // namespace

int trusted_digits(const BasicMatrix<float>& a, const BasicVector<float>& b, const BasicVector<float>& x) {
    return trusted_digits_in<Wide>(a, b, x, 24);
}

int trusted_digits(const BasicMatrix<double>& a, const BasicVector<double>& b, const BasicVector<double>& x) {
    return trusted_digits_in<Wide>(a, b, x, 53);
}

template <class S>
int trusted_digits_portable(const BasicMatrix<S>& a, const BasicVector<S>& b, const BasicVector<S>& x) {
    return trusted_digits_in<Extended>(a, b, x, std::is_same_v<S, float> ? 24 : 53);
}

template int trusted_digits_portable<float>(const BasicMatrix<float>&, const BasicVector<float>&,
                                            const BasicVector<float>&);
template int trusted_digits_portable<double>(const BasicMatrix<double>&, const BasicVector<double>&,
                                             const BasicVector<double>&);

}  // namespace complex
