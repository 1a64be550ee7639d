// The operations as functions of values: determinants by first-row minors,
// the quotient and systems by Cramer's rule, against exact references and
// against the rule's expressions written out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "complex/rule.hpp"
#include "operations/determinant.hpp"
#include "operations/quotient.hpp"
#include "operations/system.hpp"

namespace {

using V = complex::BasicValue<float>;
using M = complex::BasicMatrix<float>;
using Vec = complex::BasicVector<float>;

// Returns the matrix of `order` of `elements`, row by row.
M matrix(int order, std::vector<V> elements) { return M(order, elements); }

// Returns the vector of `values`.
Vec vector(std::vector<V> values) {
    Vec v(static_cast<int>(values.size()));
    for (int k = 0; k < v.size(); ++k) v[k] = values[static_cast<std::size_t>(k)];
    return v;
}

// Returns whether `a` and `b` are the same floats, the signs of zeros too.
bool same_bits(V a, V b) {
    return a == b && std::signbit(a.re) == std::signbit(b.re) && std::signbit(a.im) == std::signbit(b.im);
}

// A complex integer, exact.
struct Z {
    std::int64_t re, im;
};

// Returns the exact determinant of `m`'s integer elements, by the sum over
// permutations.
Z exact_determinant(const M& m) {
    const int n = m.order();
    std::array<int, complex::kMaxOrder> p{};
    for (int k = 0; k < n; ++k) p[static_cast<std::size_t>(k)] = k;
    Z sum{0, 0};
    do {
        int inversions = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) inversions += p[static_cast<std::size_t>(i)] > p[static_cast<std::size_t>(j)];
        Z term{inversions % 2 ? -1 : 1, 0};
        for (int row = 0; row < n; ++row) {
            const V e = m(row, p[static_cast<std::size_t>(row)]);
            const auto re = static_cast<std::int64_t>(e.re), im = static_cast<std::int64_t>(e.im);
            term = {term.re * re - term.im * im, term.re * im + term.im * re};
        }
        sum = {sum.re + term.re, sum.im + term.im};
    } while (std::next_permutation(p.begin(), p.begin() + n));
    return sum;
}

// Returns a matrix of `order` of random complex integers from -`most` to `most`.
M random_integers(std::mt19937& random, int order, int most) {
    std::uniform_int_distribution<int> part(-most, most);
    M m(order);
    for (V& e : m.elements()) e = {static_cast<float>(part(random)), static_cast<float>(part(random))};
    return m;
}

TEST(Determinant, ShowsTheFirstRowMinorsWithoutTheirSigns) {
    struct Case {
        const char* what;
        M m;
        std::vector<V> minors;
        V value;
    };
    const Case cases[] = {
        {"a permutation", matrix(3, {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}}),
         {{0, 0}, {1, 0}, {0, 0}}, {-1, 0}},
        {"diag(2, 3, 4)", matrix(3, {{2, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 0}, {0, 0}, {0, 0}, {0, 0}, {4, 0}}),
         {{12, 0}, {0, 0}, {0, 0}}, {24, 0}},
        {"an imaginary first row", matrix(3, {{0, 1}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}}),
         {{1, 0}, {0, 0}, {0, 0}}, {0, 1}},
        {"2x2: (1+j)(4-j) - 2*3", matrix(2, {{1, 1}, {2, 0}, {3, 0}, {4, -1}}), {{4, -1}, {3, 0}}, {-1, 3}},
        {"the 2x2 identity", matrix(2, {{1, 0}, {0, 0}, {0, 0}, {1, 0}}), {{1, 0}, {0, 0}}, {1, 0}},
        {"order 1", matrix(1, {{2, -3}}), {}, {2, -3}},
    };
    for (const Case& c : cases) {
        const operations::Determinant<float> d = operations::determinant(c.m);
        EXPECT_EQ(d.minors, vector(c.minors)) << c.what;
        EXPECT_TRUE(same_bits(d.value, c.value)) << c.what << ": " << d.value.re << " " << d.value.im;
    }
}

TEST(Determinant, OfIntegersIsExactAtEveryOrder) {
    // Small integers keep every product and sum exact in a float, so the
    // rule's value is the exact one, whatever the order of the terms.
    std::mt19937 random(7);
    for (int order = 1; order <= 6; ++order)
        for (int trial = 0; trial < 40; ++trial) {
            const M m = random_integers(random, order, order <= 4 ? 9 : 3);
            const Z exact = exact_determinant(m);
            const V value = operations::determinant(m).value;
            ASSERT_EQ(value.re, static_cast<float>(exact.re)) << "order " << order;
            ASSERT_EQ(value.im, static_cast<float>(exact.im)) << "order " << order;
        }
}

// The 3x3 rule as written for the whole run: the six stored minor parts,
// then the expansion over them, each one expression.
V rule_3x3(const M& m, std::array<V, 3>& minors) {
    using complex::narrow;
    using complex::wide;
    float r[9], i[9];
    for (int k = 0; k < 9; ++k) r[k] = m(k / 3, k % 3).re, i[k] = m(k / 3, k % 3).im;
    minors[0] = {narrow(((wide(r[4]) * r[8] - wide(i[4]) * i[8]) - wide(r[5]) * r[7]) + wide(i[5]) * i[7]),
                 narrow(((wide(r[4]) * i[8] + wide(r[8]) * i[4]) - wide(r[5]) * i[7]) - wide(r[7]) * i[5])};
    minors[1] = {narrow(((wide(r[3]) * r[8] - wide(i[3]) * i[8]) - wide(r[5]) * r[6]) + wide(i[5]) * i[6]),
                 narrow(((wide(r[3]) * i[8] + wide(r[8]) * i[3]) - wide(r[5]) * i[6]) - wide(r[6]) * i[5])};
    minors[2] = {narrow(((wide(r[3]) * r[7] - wide(i[3]) * i[7]) - wide(r[4]) * r[6]) + wide(i[4]) * i[6]),
                 narrow(((wide(r[3]) * i[7] + wide(r[7]) * i[3]) - wide(r[4]) * i[6]) - wide(r[6]) * i[4])};
    const V m1 = minors[0], m2 = minors[1], m3 = minors[2];
    return {narrow(((((wide(r[0]) * m1.re - wide(i[0]) * m1.im) - wide(r[1]) * m2.re) + wide(i[1]) * m2.im) +
                    wide(r[2]) * m3.re) - wide(i[2]) * m3.im),
            narrow(((((wide(r[0]) * m1.im + wide(m1.re) * i[0]) - wide(r[1]) * m2.im) - wide(m2.re) * i[1]) +
                    wide(r[2]) * m3.im) + wide(m3.re) * i[2])};
}

TEST(Determinant, OfOrderThreeIsTheRulesExpressions) {
    // Random parts of every magnitude, and zeros of both signs, so that each
    // rounding and each sign of zero of the written rule is checked.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-20, 20), kind(0, 9);
    const auto part = [&] {
        const int k = kind(random);
        return k == 0 ? 0.0f : k == 1 ? -0.0f : std::ldexp(mantissa(random), exponent(random));
    };
    for (int trial = 0; trial < 20000; ++trial) {
        M m(3);
        for (V& e : m.elements()) e = {part(), part()};
        std::array<V, 3> minors;
        const V value = rule_3x3(m, minors);
        const operations::Determinant<float> d = operations::determinant(m);
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(same_bits(d.minors[k], minors[static_cast<std::size_t>(k)]));
        ASSERT_TRUE(same_bits(d.value, value)) << trial;
    }
}

TEST(Quotient, IsTheRulesAndNothingForAZeroDivisor) {
    using complex::narrow;
    using complex::wide;
    EXPECT_TRUE(same_bits(operations::quotient(V{1, 2}, V{3, 4})->value,
                          V{narrow(wide(11.0f) / 25.0f), narrow(wide(2.0f) / 25.0f)}));
    EXPECT_TRUE(same_bits(operations::quotient(V{12.3456f, -7}, V{1, 0})->value, V{12.3456f, -7}));
    EXPECT_FALSE(operations::quotient(V{1, 2}, V{0, 0}));
    EXPECT_FALSE(operations::quotient(V{1, 2}, V{-0.0f, -0.0f}));
    const auto doubles = operations::quotient(complex::BasicValue<double>{1, 0}, complex::BasicValue<double>{3, 0});
    EXPECT_EQ(doubles->value.re, 1.0 / 3.0);
}

TEST(System, GivesEveryDeterminantAndTheUnknowns) {
    struct Case {
        const char* what;
        M m;
        std::vector<V> terms;
        std::vector<V> determinants;  // the matrix's, then with column 1, 2 ... replaced
        std::vector<V> unknowns;      // none: no unique solution
    };
    const Case cases[] = {
        {"a real system",
         matrix(3, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {2, 0}, {5, 0}, {2, 0}, {5, 0}, {-1, 0}}),
         {{6, 0}, {-4, 0}, {27, 0}},
         {{-21, 0}, {-105, 0}, {-63, 0}, {42, 0}},
         {{5, 0}, {3, 0}, {-2, -0.0f}}},
        {"a complex system",
         matrix(3, {{1, 1}, {2, 0}, {0, 0}, {0, 0}, {1, 0}, {0, -1}, {1, 0}, {0, 0}, {1, 0}}),
         {{1, 3}, {-1, -1}, {3, -1}},
         {{1, -1}, {1, -1}, {1, 1}, {1, -3}},
         {{1, 0}, {0, 1}, {2, -1}}},
        {"two equations", matrix(2, {{2, 0}, {1, 0}, {1, 0}, {3, 0}}), {{3, 0}, {5, 0}},
         {{5, 0}, {4, 0}, {7, 0}}, {{0.8f, 0}, {1.4f, 0}}},
        {"a singular system", matrix(2, {{1, 0}, {2, 0}, {2, 0}, {4, 0}}), {{1, 0}, {1, 0}},
         {{0, 0}, {2, 0}, {-1, 0}}, {}},
    };
    for (const Case& c : cases) {
        const operations::Solution<float> s = operations::solve(c.m, vector(c.terms));
        EXPECT_EQ(s.coefficients.value, c.determinants[0]) << c.what;
        for (std::size_t k = 1; k < c.determinants.size(); ++k)
            EXPECT_EQ(s.replaced[k - 1].value, c.determinants[k]) << c.what << ", determinant " << k;
        if (c.unknowns.empty()) {
            EXPECT_FALSE(s.unknowns) << c.what;
            continue;
        }
        ASSERT_TRUE(s.unknowns) << c.what;
        for (int k = 0; k < s.unknowns->size(); ++k)
            EXPECT_TRUE(same_bits((*s.unknowns)[k], c.unknowns[static_cast<std::size_t>(k)]))
                << c.what << ", unknown " << k + 1;
    }
}

// Returns the digits that the unknowns of `m` x = `t` keep.
template <class T>
int digits_kept(const complex::BasicMatrix<T>& m, const complex::BasicVector<T>& t) {
    return operations::trusted_digits(m, t, operations::solve(m, t));
}

TEST(System, TellsTheDigitsTheConditionLeaves) {
    // A bridge of nearly equal rows loses every digit of a float, and keeps
    // most of a double's.
    const std::vector<V> bridge = {{10000.001f, 0}, {-10000, 0}, {-10000, 0}, {10000.002f, 0}};
    EXPECT_EQ(digits_kept(matrix(2, bridge), vector({{1, 0}, {0, 0}})), 0);
    const std::vector<complex::BasicValue<double>> bridge_of_doubles = {
        {10000.001, 0}, {-10000, 0}, {-10000, 0}, {10000.002, 0}};
    complex::BasicVector<double> terms(2);
    terms[0] = {1, 0};
    EXPECT_GE(digits_kept(complex::BasicMatrix<double>(2, bridge_of_doubles), terms), 4);
    // The identity: each unknown within 2u of its value, from the rounding
    // of its term and its diagonal element.
    EXPECT_EQ(digits_kept(matrix(2, {{1, 0}, {0, 0}, {0, 0}, {1, 0}}), vector({{1, 0}, {1, 0}})), 6);
    // An equation in other units: no digit lost.
    EXPECT_EQ(digits_kept(matrix(2, {{1e6f, 0}, {0, 0}, {0, 0}, {1, 0}}), vector({{1, 0}, {1, 0}})), 6);
}

}  // namespace

namespace {

// Returns whether `v` scaled by 2^`power` lies beyond T's normal range.
template <class T>
bool leaves_range(T v, int power) {
    if (v == 0) return false;
    int exponent = 0;
    std::frexp(v, &exponent);  // |v| in [2^(exponent-1), 2^exponent)
    const int scaled = exponent - 1 + power;
    return scaled < std::numeric_limits<T>::min_exponent - 1 || scaled >= std::numeric_limits<T>::max_exponent;
}

// Returns whether a part of `v` scaled by 2^`power` lies beyond the range.
template <class T>
bool leaves_range(complex::BasicValue<T> v, int power) {
    return leaves_range(v.re, power) || leaves_range(v.im, power);
}

// Returns `v` scaled by 2^`power`.
template <class T>
complex::BasicValue<T> scaled(complex::BasicValue<T> v, int power) {
    return {std::ldexp(v.re, power), std::ldexp(v.im, power)};
}

// Returns whether any stored value of `s`, of a system of order 3, leaves
// the range once the system is scaled by 2^`k`: the minors scale by 2^2k, the
// determinants by 2^3k, the unknowns not at all.
template <class T>
bool any_leaves_range(const operations::Solution<T>& s, int k) {
    bool leaves = false;
    const auto determinant = [&](const operations::Determinant<T>& d) {
        for (int m = 0; m < d.minors.size(); ++m) leaves = leaves || leaves_range(d.minors[m], 2 * k);
        leaves = leaves || leaves_range(d.value, 3 * k);
    };
    determinant(s.coefficients);
    for (int m = 0; m < 3; ++m) determinant(s.replaced[static_cast<std::size_t>(m)]);
    return leaves;
}

// Solves random systems scaled by 2^k, for every k that keeps their entries
// exact: the figure of the condition never changes, the warning of the range
// comes exactly when a stored value leaves it, and until then every value is
// the unscaled one's, scaled.
template <class T>
void check_scaled_systems(int most) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> sixteenths(-255, 255);
    const auto entry = [&] { return std::ldexp(static_cast<T>(sixteenths(random)), -4); };
    for (int trial = 0; trial < 20; ++trial) {
        complex::BasicMatrix<T> m(3);
        for (auto& e : m.elements()) e = {entry(), entry()};
        complex::BasicVector<T> terms(3);
        for (auto& t : terms.values()) t = {entry(), entry()};
        const operations::Solution<T> unscaled = operations::solve(m, terms);
        if (!unscaled.unknowns || unscaled.left_range) continue;
        for (int k = -most; k <= most; ++k) {
            // Entries of 8 bits from 2^-4 up to 2^4: exact while 2^(k-4) >= the
            // least subnormal and 2^(k+4) stays below the largest power.
            if (k - 4 < std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits ||
                k + 4 >= std::numeric_limits<T>::max_exponent)
                continue;
            complex::BasicMatrix<T> ms(3);
            for (std::size_t e = 0; e < m.size(); ++e) ms.elements()[e] = scaled(m.elements()[e], k);
            complex::BasicVector<T> ts(3);
            for (int e = 0; e < 3; ++e) ts[e] = scaled(terms[e], k);
            const operations::Solution<T> s = operations::solve(ms, ts);
            const bool leaves = any_leaves_range(unscaled, k);
            ASSERT_EQ(s.left_range, leaves) << "trial " << trial << ", 2^" << k;
            if (leaves) continue;
            ASSERT_EQ(operations::trusted_digits(ms, ts, s), operations::trusted_digits(m, terms, unscaled))
                << "trial " << trial << ", 2^" << k;
            ASSERT_EQ(s.coefficients.value, scaled(unscaled.coefficients.value, 3 * k));
            ASSERT_EQ(*s.unknowns, *unscaled.unknowns);
        }
    }
}

TEST(System, ScaledByAPowerOfTwoKeepsItsConditionAndWarnsWhereAValueLeavesTheRange) {
    check_scaled_systems<float>(130);
    check_scaled_systems<double>(1030);
}

}  // namespace
