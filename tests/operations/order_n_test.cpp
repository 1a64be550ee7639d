// Determinants and systems of order 2 to 8 against the rule written here by
// its definition in the x87's own arithmetic: every minor a fresh matrix
// with a row and a column struck out, expanded by its first row in long
// double and stored; and the unknowns against a solver in double, within
// what the condition figure allows.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "complex/conditioning.hpp"
#include "operations/determinant.hpp"
#include "operations/system.hpp"

#if !defined(__x86_64__) && !defined(__i386__)
#error "this test's reference is the x87: build it on x86 only"
#endif

namespace {

using L = long double;

// A matrix of the reference: rows of complex elements.
template <class T>
using Rows = std::vector<std::vector<complex::BasicValue<T>>>;

// Returns `a` without row 0 and column `k`.
template <class T>
Rows<T> struck(const Rows<T>& a, std::size_t k) {
    Rows<T> m;
    for (std::size_t r = 1; r < a.size(); ++r) {
        m.emplace_back();
        for (std::size_t c = 0; c < a.size(); ++c)
            if (c != k) m.back().push_back(a[r][c]);
    }
    return m;
}

// Returns the determinant of `a` by the rule: the minors stored, then the
// expansion term by term in long double, stored once.
template <class T>
complex::BasicValue<T> reference(const Rows<T>& a) {
    if (a.size() == 1) return a[0][0];
    L re = 0, im = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const complex::BasicValue<T> m = reference(struck(a, k)), e = a[0][k];
        if (k == 0) {
            re = static_cast<L>(e.re) * m.re;
            re -= static_cast<L>(e.im) * m.im;
            im = static_cast<L>(e.re) * m.im;
            im += static_cast<L>(m.re) * e.im;
        } else if (k % 2 == 0) {
            re += static_cast<L>(e.re) * m.re;
            re -= static_cast<L>(e.im) * m.im;
            im += static_cast<L>(e.re) * m.im;
            im += static_cast<L>(m.re) * e.im;
        } else {
            re -= static_cast<L>(e.re) * m.re;
            re += static_cast<L>(e.im) * m.im;
            im -= static_cast<L>(e.re) * m.im;
            im -= static_cast<L>(m.re) * e.im;
        }
    }
    return {static_cast<T>(re), static_cast<T>(im)};
}

// Returns whether `a` and `b` are the same bits, NaNs alike.
template <class T>
bool same(complex::BasicValue<T> a, complex::BasicValue<T> b) {
    const auto part = [](T x, T y) {
        return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
    };
    return part(a.re, b.re) && part(a.im, b.im);
}

// Returns the rows of `m`.
template <class T>
Rows<T> rows_of(const complex::BasicMatrix<T>& m) {
    Rows<T> a(static_cast<std::size_t>(m.order()));
    for (int r = 0; r < m.order(); ++r)
        for (int c = 0; c < m.order(); ++c) a[static_cast<std::size_t>(r)].push_back(m(r, c));
    return a;
}

// The kinds of matrix tried.
enum class Kind { random, zero_row, singular, wide_range, signed_zeros };

// Returns a matrix of `order` of `kind`.
template <class T>
complex::BasicMatrix<T> matrix(std::mt19937& random, int order, Kind kind) {
    std::uniform_real_distribution<T> part(-100, 100);
    std::uniform_int_distribution<int> exponent(-30, 30), coin(0, 3);
    complex::BasicMatrix<T> m(order);
    for (auto& e : m.elements()) {
        e = {part(random), part(random)};
        if (kind == Kind::wide_range) e = {std::ldexp(e.re, exponent(random)), std::ldexp(e.im, exponent(random))};
        if (kind == Kind::signed_zeros && coin(random) != 0) e = {coin(random) % 2 ? T(0) : -T(0), coin(random) % 2 ? T(1) : -T(0)};
    }
    if (kind == Kind::zero_row)
        for (int c = 0; c < order; ++c) m(order / 2, c) = {};
    if (kind == Kind::singular)  // the last row the sum of the first two
        for (int c = 0; c < order; ++c)
            m(order - 1, c) = {m(0, c).re + m(1, c).re, m(0, c).im + m(1, c).im};
    return m;
}

template <class T>
void check_determinants() {
    std::mt19937 random(17);
    for (int order = 2; order <= 8; ++order)
        for (Kind kind : {Kind::random, Kind::zero_row, Kind::singular, Kind::wide_range, Kind::signed_zeros})
            for (int trial = 0; trial < (order <= 6 ? 20 : 3); ++trial) {
                const complex::BasicMatrix<T> m = matrix<T>(random, order, kind);
                const Rows<T> a = rows_of(m);
                const operations::Determinant<T> d = operations::determinant(m);
                for (int k = 0; k < order; ++k)
                    ASSERT_TRUE(same(d.minors[k], reference(struck(a, static_cast<std::size_t>(k)))))
                        << "order " << order << ", minor " << k + 1;
                ASSERT_TRUE(same(d.value, reference(a))) << "order " << order << ", kind " << int(kind);
            }
}

TEST(OrderN, DeterminantsAreTheRulesAtEveryOrder) {
    check_determinants<float>();
    check_determinants<double>();
}

// Returns the solution of `a` x = `b` in double by Gaussian elimination
// with partial pivoting.
std::vector<std::complex<double>> solved_in_double(const complex::BasicMatrix<float>& m,
                                                   const complex::BasicVector<float>& terms) {
    const std::size_t n = static_cast<std::size_t>(m.order());
    std::vector<std::vector<std::complex<double>>> a(n, std::vector<std::complex<double>>(n + 1));
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < n; ++c) a[r][c] = {m(int(r), int(c)).re, m(int(r), int(c)).im};
        a[r][n] = {terms[int(r)].re, terms[int(r)].im};
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t r = k + 1; r < n; ++r)
            if (std::abs(a[r][k]) > std::abs(a[p][k])) p = r;
        std::swap(a[k], a[p]);
        for (std::size_t r = k + 1; r < n; ++r) {
            const std::complex<double> f = a[r][k] / a[k][k];
            for (std::size_t c = k; c <= n; ++c) a[r][c] -= f * a[k][c];
        }
    }
    std::vector<std::complex<double>> x(n);
    for (std::size_t k = n; k-- > 0;) {
        std::complex<double> s = a[k][n];
        for (std::size_t c = k + 1; c < n; ++c) s -= a[k][c] * x[c];
        x[k] = s / a[k][k];
    }
    return x;
}

TEST(OrderN, SystemsAgreeWithASolverInDoubleWithinTheirCondition) {
    std::mt19937 random(23);
    for (int order = 2; order <= 8; ++order)
        for (int trial = 0; trial < 10; ++trial) {
            const complex::BasicMatrix<float> m = matrix<float>(random, order, Kind::random);
            complex::BasicVector<float> terms(order);
            std::uniform_real_distribution<float> part(-100, 100);
            for (auto& t : terms.values()) t = {part(random), part(random)};
            const operations::Solution<float> s = operations::solve(m, terms);
            ASSERT_TRUE(s.unknowns);
            const std::vector<std::complex<double>> x = solved_in_double(m, terms);
            double norm = 0, error = 0;
            for (int k = 0; k < order; ++k) {
                const std::complex<double> got((*s.unknowns)[k].re, (*s.unknowns)[k].im);
                norm = std::max(norm, std::abs(x[static_cast<std::size_t>(k)]));
                error = std::max(error, std::abs(got - x[static_cast<std::size_t>(k)]));
            }
            // The figure promises about 10^-digits; Cramer's rule may lose a
            // few more digits than elimination does, so allow three.
            EXPECT_LE(error, norm * std::pow(10.0, 3 - operations::trusted_digits(m, terms, s))) << "order " << order;
        }
}

// The digits a system keeps are the same in the portable number as on the
// x87, bit for bit through the elimination, for every kind of matrix.
template <class T>
void expect_the_same_figure_in_the_portable_number() {
    std::mt19937 random(43);
    for (int order = 2; order <= 8; ++order)
        for (Kind kind : {Kind::random, Kind::wide_range, Kind::signed_zeros, Kind::singular})
            for (int trial = 0; trial < 10; ++trial) {
                const complex::BasicMatrix<T> m = matrix<T>(random, order, kind);
                complex::BasicVector<T> terms(order);
                std::uniform_real_distribution<T> part(-100, 100);
                for (auto& t : terms.values()) t = {part(random), part(random)};
                const operations::Solution<T> s = operations::solve(m, terms);
                if (!s.unknowns) continue;
                EXPECT_EQ(complex::trusted_digits_portable(m, terms, *s.unknowns), operations::trusted_digits(m, terms, s))
                    << "order " << order << ", trial " << trial;
            }
}

TEST(OrderN, TheFigureOfTheDigitsKeptIsTheSameInThePortableNumber) {
    expect_the_same_figure_in_the_portable_number<float>();
    expect_the_same_figure_in_the_portable_number<double>();
}

}  // namespace
