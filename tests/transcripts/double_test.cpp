// --double: random sessions of every operation through a pipe, against the
// rule written here in the x87's own arithmetic with storage in double (each
// stored quantity one expression of 64-bit operations, rounded once to
// double), shown with 17 digits, which tell a double exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.hpp"

#if !defined(__x86_64__) && !defined(__i386__)
#error "this test's reference is the x87: build it on x86 only"
#endif

namespace {

using L = long double;

// Returns `v` as "%.17g" writes it: the double exactly, read back bit for bit.
std::string text(double v) {
    char out[40];
    std::snprintf(out, sizeof out, "%.17g", v);
    return out;
}

// Returns the run of `input` with --double -d 17 and `more` options.
std::string run(const std::string& input, std::vector<std::string> more = {}) {
    testing_support::RunOptions options;
    options.args = {"--double", "-d", "17"};
    options.args.insert(options.args.end(), more.begin(), more.end());
    const testing_support::Finished f = testing_support::run_piped(input, options);
    EXPECT_EQ(f.exit_code, 0) << f.err;
    return f.out;
}

// Returns the two numbers after `label` in `out`, from `from` on.
std::pair<std::string, std::string> parts_after(const std::string& out, const std::string& label,
                                                std::size_t from = 0) {
    std::istringstream in(out.substr(out.find(label, from) + label.size()));
    std::string re, im;
    in >> re >> im;
    return {re, im};
}

// Random doubles of every size the sessions meet, typed exactly.
class Values {
public:
    explicit Values(unsigned seed) : random_(seed) {}
    double next() {
        const double m = std::uniform_real_distribution<double>(-1, 1)(random_);
        return std::ldexp(m, static_cast<int>(random_() % 40) - 20);
    }

private:
    std::mt19937_64 random_;
};

struct Z {
    double re, im;
};

// The stored 2x2 determinant of the rule.
Z det2(const Z a[4]) {
    const L re = ((L(a[0].re) * a[3].re - L(a[0].im) * a[3].im) - L(a[1].re) * a[2].re) + L(a[1].im) * a[2].im;
    const L im = ((L(a[0].re) * a[3].im + L(a[3].re) * a[0].im) - L(a[1].re) * a[2].im) - L(a[2].re) * a[1].im;
    return {static_cast<double>(re), static_cast<double>(im)};
}

// The stored quotient of the rule.
Z quotient(Z a, Z c) {
    const L n = (L(c.re) * c.re) + L(c.im) * c.im;
    return {static_cast<double>(((L(a.re) * c.re) + L(a.im) * c.im) / n),
            static_cast<double>(((L(a.im) * c.re) - L(a.re) * c.im) / n)};
}

// The stored 3x3 determinant: the three first-row minors stored, then the expansion.
Z det3(const Z a[9]) {
    auto minor = [&](int p, int q, int r, int s) {
        const L re = ((L(a[p].re) * a[s].re - L(a[p].im) * a[s].im) - L(a[q].re) * a[r].re) + L(a[q].im) * a[r].im;
        const L im = ((L(a[p].re) * a[s].im + L(a[s].re) * a[p].im) - L(a[q].re) * a[r].im) - L(a[r].re) * a[q].im;
        return Z{static_cast<double>(re), static_cast<double>(im)};
    };
    const Z m1 = minor(4, 5, 7, 8), m2 = minor(3, 5, 6, 8), m3 = minor(3, 4, 6, 7);
    const L re = ((((L(a[0].re) * m1.re - L(a[0].im) * m1.im) - L(a[1].re) * m2.re) + L(a[1].im) * m2.im) +
                  L(a[2].re) * m3.re) - L(a[2].im) * m3.im;
    const L im = ((((L(a[0].re) * m1.im + L(m1.re) * a[0].im) - L(a[1].re) * m2.im) - L(m2.re) * a[1].im) +
                  L(a[2].re) * m3.im) + L(m3.re) * a[2].im;
    return {static_cast<double>(re), static_cast<double>(im)};
}

std::string typed(const Z* z, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += text(z[k].re) + " " + text(z[k].im) + " ";
    return s;
}

TEST(Double, SessionsOfEveryOperationGiveTheRulesDoubles) {
    Values v(28);
    for (int session = 0; session < 60; ++session) {
        Z a[9], t[3];
        for (Z& z : a) z = {v.next(), v.next()};
        for (Z& z : t) z = {v.next(), v.next()};
        // a, c and b.
        const std::string out = run("a " + typed(a, 4) + "c " + typed(a, 1) + typed(a + 1, 1) + "b " + typed(a, 9) +
                                    "d " + typed(a, 9) + typed(t, 3) + "k s");
        const Z d2 = det2(a), q = quotient(a[0], a[1]), d3 = det3(a);
        EXPECT_EQ(parts_after(out, "Determinante="), std::make_pair(text(d2.re), text(d2.im)));
        EXPECT_EQ(parts_after(out, "Division ="), std::make_pair(text(q.re), text(q.im)));
        const std::size_t b = out.find("b) Determinante 3x3.");
        EXPECT_EQ(parts_after(out, "Determinante=", b), std::make_pair(text(d3.re), text(d3.im)));
        // d: each unknown the stored determinant with a column replaced over
        // the stored coefficient determinant.
        for (int k = 0; k < 3; ++k) {
            Z replaced[9];
            for (int i = 0; i < 9; ++i) replaced[i] = i % 3 == k ? t[i / 3] : a[i];
            const Z x = quotient(det3(replaced), d3);
            const std::string label = "Variable " + std::to_string(k + 1) + " =";
            EXPECT_EQ(parts_after(out, label), std::make_pair(text(x.re), text(x.im))) << session << " " << label;
        }
    }
}

TEST(Double, NumbersAndExpressionsAreTheNearestDoubles) {
    const std::string out = run("v 0.1 v 1/3 v 4.7k*2 v 1e-320\n2.5e-308 s", {"-x"});
    for (const std::string& value : {text(0.1), text(static_cast<double>(1.0L / 3.0L)), text(9400.0),
                                     text(2.5e-308)})
        EXPECT_NE(out.find("\nValor = " + value + "   0 j"), std::string::npos) << value << out;
    // A subnormal double is refused as below the range.
    EXPECT_NE(out.find("\"1e-320\": numero fuera de rango: por debajo de la\n\tprecision doble"), std::string::npos)
        << out;
    // Beyond the double range, and a float's digits no longer limit -d.
    testing_support::RunOptions options;
    options.args = {"--double", "-x"};
    EXPECT_NE(testing_support::run_piped("v 1e309\n1 s", options).out.find("NUMERO INVALIDO"), std::string::npos);
    options.args = {"-d", "10"};
    EXPECT_EQ(testing_support::run_piped("s", options).exit_code, 2);
}

}  // namespace
