#include "complex/conditioning.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace complex {
namespace {

// Double arithmetic on the x87 of 32-bit x86 rounds to 53 bits, as IEEE
// arithmetic does, only with its precision control set so: held for a scope.
#if defined(__i386__) && defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 2
class DoublePrecision {
public:
    DoublePrecision() {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        const unsigned short control = static_cast<unsigned short>((saved_ & ~0x300u) | 0x200u);
        __asm__ volatile("fldcw %0" : : "m"(control));
    }
    ~DoublePrecision() { __asm__ volatile("fldcw %0" : : "m"(saved_)); }
    DoublePrecision(const DoublePrecision&) = delete;
    DoublePrecision& operator=(const DoublePrecision&) = delete;

private:
    unsigned short saved_ = 0;
};
#else
struct DoublePrecision {};
#endif

struct Z {
    double re, im;
};

Z operator*(Z a, Z b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Z operator-(Z a, Z b) { return {a.re - b.re, a.im - b.im}; }
Z operator+(Z a, Z b) { return {a.re + b.re, a.im + b.im}; }

// Returns |z|, by the root of the sum of squares.
double modulus(Z z) { return std::sqrt(z.re * z.re + z.im * z.im); }

// Returns the binary exponent of the largest part of `m`, as frexp gives it
// (0 for a matrix of zeros).
template <class T>
int largest_exponent(const BasicMatrix<T>& m) {
    T largest = 0;
    for (const BasicValue<T>& e : m.elements()) largest = std::max({largest, std::fabs(e.re), std::fabs(e.im)});
    int exponent = 0;
    std::frexp(largest, &exponent);
    return exponent;
}

// Returns `v` times 2^`power`, exactly where the result is normal and
// rounded once where it is not, as ldexp gives it.
double scaled(double v, int power, double factor) {
    return power >= -1022 && power <= 1023 ? v * factor : std::ldexp(v, power);
}

// A matrix of doubles, as the condition is figured in.
using Square = Z[kMaxOrder][kMaxOrder];

// Returns the largest row sum of moduli of the `n` x `n` matrix `a`.
double row_norm(const Square& a, int n) {
    double norm = 0;
    for (int i = 0; i < n; ++i) {
        double row = 0;
        for (int j = 0; j < n; ++j) row = row + modulus(a[i][j]);
        norm = std::max(norm, row);
    }
    return norm;
}

// Returns kappa of the `n` x `n` matrix `a` (n = 2 or 3), with A^-1 as its
// adjugate over its determinant by the first row.
double kappa_by_adjugate(const Square& a, int n) {
    // The cofactors c[i][j] of a, and the determinant by the first row.
    Z c[3][3];
    Z det;
    if (n == 2) {
        c[0][0] = a[1][1];
        c[0][1] = Z{0, 0} - a[1][0];
        c[1][0] = Z{0, 0} - a[0][1];
        c[1][1] = a[0][0];
        det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    } else {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const int r0 = i == 0 ? 1 : 0, r1 = i == 2 ? 1 : 2;
                const int k0 = j == 0 ? 1 : 0, k1 = j == 2 ? 1 : 2;
                const Z minor = a[r0][k0] * a[r1][k1] - a[r0][k1] * a[r1][k0];
                c[i][j] = (i + j) % 2 == 0 ? minor : Z{0, 0} - minor;
            }
        det = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
    }
    // |A^-1|: row i of the inverse is column i of the cofactors over the
    // determinant.
    double inverse = 0;
    for (int i = 0; i < n; ++i) {
        double column = 0;
        for (int j = 0; j < n; ++j) column = column + modulus(c[j][i]);
        inverse = std::max(inverse, column);
    }
    return row_norm(a, n) * (inverse / modulus(det));
}

// Returns a / b.
Z quotient(Z a, Z b) {
    const double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

// Returns kappa of the `n` x `n` matrix `a` (n >= 4), with A^-1 by
// Gauss-Jordan elimination with partial pivoting; infinite where a pivot is
// zero.
double kappa_by_elimination(const Square& a, int n) {
    Square m, inverse;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m[i][j] = a[i][j], inverse[i][j] = {i == j ? 1.0 : 0.0, 0};
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (modulus(m[i][k]) > modulus(m[pivot][k])) pivot = i;
        if (modulus(m[pivot][k]) == 0) return std::numeric_limits<double>::infinity();
        std::swap(m[k], m[pivot]);
        std::swap(inverse[k], inverse[pivot]);
        const Z p = m[k][k];
        for (int j = 0; j < n; ++j) m[k][j] = quotient(m[k][j], p), inverse[k][j] = quotient(inverse[k][j], p);
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            const Z f = m[i][k];
            for (int j = 0; j < n; ++j) m[i][j] = m[i][j] - f * m[k][j], inverse[i][j] = inverse[i][j] - f * inverse[k][j];
        }
    }
    return row_norm(a, n) * row_norm(inverse, n);
}

// Returns the digits left of the matrix `m` stored with the unit roundoff
// `unit`.
template <class T>
int trusted_digits_of(const BasicMatrix<T>& m, double unit) {
    [[maybe_unused]] const DoublePrecision precision;
    const int n = m.order();
    assert(n >= 2);
    // The matrix scaled exactly by a power of two that brings its largest
    // part to [1/2, 1): kappa does not change, and no square or product of
    // the parts leaves the range of a double.
    const int scale = -largest_exponent(m);
    const double factor = std::ldexp(1.0, std::clamp(scale, -1022, 1023));
    Square a;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i][j] = {scaled(m(i, j).re, scale, factor), scaled(m(i, j).im, scale, factor)};
    const double kappa = n <= 3 ? kappa_by_adjugate(a, n) : kappa_by_elimination(a, n);
    const double error = kappa * unit;
    static constexpr double kPowers[] = {1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
                                         1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0};
    for (int k = 0; k < 18; ++k)
        if (error <= kPowers[k]) return 17 - k;
    return 0;  // not even one digit, or no finite condition at all
}

}  // namespace

int trusted_digits(const BasicMatrix<float>& a) { return trusted_digits_of(a, 0x1p-24); }
int trusted_digits(const BasicMatrix<double>& a) { return trusted_digits_of(a, 0x1p-53); }

}  // namespace complex
