// Phasor conversions against a reference computed here in 113-bit binary128
// arithmetic (libquadmath), far finer than the 2^-40 margin they promise.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "complex/extended.hpp"
#include "complex/polar.hpp"
#include "complex/rule.hpp"

namespace {

__extension__ typedef __float128 Quad;
const Quad kPi = acosq(-1);

using complex::angle_degrees;
using complex::Extended;
using complex::from_polar;
using complex::magnitude;

// Returns whether `got` is the float nearest to `exact`, or, where `exact`
// lies within one part in 2^40 of the midpoint between two floats, the other
// one of them.
bool nearest_to(float got, Quad exact) {
    const auto nearest = static_cast<float>(exact);
    if (got == nearest && std::signbit(got) == std::signbit(nearest)) return true;
    if (std::nextafter(nearest, got) != got) return false;
    const Quad midpoint = (static_cast<Quad>(got) + static_cast<Quad>(nearest)) / 2;
    return fabsq(exact - midpoint) <= fabsq(exact) * ldexpq(1, -40);
}

struct SinCos {
    Quad sin, cos;
};

// Returns the sine and cosine of `degrees` (a float's or a double's value),
// reduced exactly to within 45 degrees of a quarter turn first, so that a
// multiple of 90 degrees gives the exact zero its exact value has.
SinCos sin_cos_degrees(Quad degrees) {
    const Quad turn = fmodq(degrees, 360);  // exact, as is what follows
    const Quad quarters = roundq(turn / 90);
    const Quad x = (turn - quarters * 90) * kPi / 180;
    const Quad s = sinq(x), c = cosq(x);
    switch (static_cast<int>(quarters) & 3) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
    }
}

// Returns a float whose magnitude is spread over `low` to `high` decades,
// with a random sign.
float spread(std::mt19937_64& random, double low, double high) {
    std::uniform_real_distribution<double> exponent(low, high);
    const auto v = static_cast<float>(std::pow(10.0, exponent(random)));
    return (random() & 1) != 0 ? -v : v;
}

void expect_polar(float m, float theta) {
    const complex::Rectangular z = from_polar(m, theta);
    const SinCos exact = sin_cos_degrees(theta);
    EXPECT_TRUE(nearest_to(z.re, m * exact.cos)) << m << "∠" << theta << " re " << z.re;
    EXPECT_TRUE(nearest_to(z.im, m * exact.sin)) << m << "∠" << theta << " im " << z.im;
}

TEST(FromPolar, MultiplesOfNinetyDegreesAreExactWithPositiveZeros) {
    struct Case {
        float m, theta, re, im;
    };
    for (const Case& c : {Case{10, 90, 0, 10}, Case{10, 180, -10, 0}, Case{10, -90, 0, -10},
                          Case{10, 360, 10, 0}, Case{3, 720, 3, 0}, Case{10, 0, 10, 0}, Case{10, -0.0f, 10, 0},
                          Case{-10, 0, -10, 0}, Case{-10, 90, 0, -10}, Case{0, 30, 0, 0},
                          Case{-0.0f, 180, 0, 0},
                          Case{5, 450, 0, 5}, Case{5, -270, 0, 5}, Case{5, 16777216.0f * 90, 5, 0}}) {
        const complex::Rectangular z = from_polar(c.m, c.theta);
        EXPECT_EQ(z.re, c.re) << c.m << "∠" << c.theta;
        EXPECT_EQ(z.im, c.im) << c.m << "∠" << c.theta;
        EXPECT_FALSE(std::signbit(z.re) && z.re == 0) << c.m << "∠" << c.theta;
        EXPECT_FALSE(std::signbit(z.im) && z.im == 0) << c.m << "∠" << c.theta;
    }
}

TEST(FromPolar, ValuesExactInDecimalComeOutExact) {
    EXPECT_EQ(from_polar(10.0f, 30.0f).im, 5.0f);
    EXPECT_EQ(from_polar(2.0f, 60.0f).re, 1.0f);
    EXPECT_EQ(from_polar(4.0f, -150.0f).im, -2.0f);
    EXPECT_EQ(from_polar(8.0f, 240.0f).re, -4.0f);
}

TEST(FromPolar, MatchesTheReferenceOverRandomAndHardCases) {
    std::mt19937_64 random(20261223);
    std::uniform_real_distribution<float> turn(-720, 720);
    // Each draw in its own statement: every compiler tests the same cases.
    for (int k = 0; k < 20000; ++k) {
        const float m = spread(random, -3, 6);
        expect_polar(m, turn(random));
    }
    // Tiny and huge magnitudes, tiny and huge angles.
    for (int k = 0; k < 5000; ++k) {
        const float m = spread(random, -44, 38.5);
        expect_polar(m, spread(random, -44, 38.5));
    }
    // Angles next to the quarter turns, where one part nearly vanishes.
    for (int q = -8; q <= 8; ++q) {
        float theta = 90.0f * static_cast<float>(q);
        float below = theta, above = theta;
        for (int step = 0; step < 40; ++step) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            expect_polar(1.5f, below);
            expect_polar(-3e38f, above);
            expect_polar(1e-40f, above);
        }
    }
}

TEST(Magnitude, MatchesTheReferenceAndKeepsItsEdges) {
    std::mt19937_64 random(18);
    for (int k = 0; k < 20000; ++k) {
        const float re = spread(random, -45, 38.5);
        const float im = spread(random, -45, 38.5);
        const Quad exact = sqrtq(static_cast<Quad>(re) * re + static_cast<Quad>(im) * im);
        EXPECT_TRUE(nearest_to(magnitude(re, im), exact)) << re << " " << im;
    }
    EXPECT_EQ(magnitude(3.0f, -4.0f), 5.0f);
    EXPECT_EQ(magnitude(3e38f, 3e38f), static_cast<float>(sqrtq(Quad(3e38f) * 3e38f * 2)));  // no overflow
    EXPECT_EQ(magnitude(1e-45f, 0), 1e-45f);
    EXPECT_EQ(magnitude(0, -0.0f), 0.0f);
    EXPECT_EQ(magnitude(-INFINITY, NAN), INFINITY);
    EXPECT_TRUE(std::isnan(magnitude(NAN, 1)));
    EXPECT_TRUE(std::signbit(magnitude(-NAN, 1)));  // the part's NaN
}

TEST(Angle, MatchesTheReferenceIncludingNearAHalfTurn) {
    std::mt19937_64 random(19);
    auto expect_angle = [](float re, float im) {
        const Quad exact = atan2q(im, re) * 180 / kPi;
        const float got = angle_degrees(re, im);
        EXPECT_TRUE(nearest_to(got, exact) || (got == 180.0f && static_cast<float>(exact) == -180.0f))
            << re << " " << im << " got " << got;
    };
    for (int k = 0; k < 20000; ++k) {
        const float re = spread(random, -3, 3);
        expect_angle(re, spread(random, -3, 3));
    }
    for (int k = 0; k < 5000; ++k) {
        const float re = spread(random, -45, 38.5);
        expect_angle(re, spread(random, -45, 38.5));
    }
    for (float tiny = 1e-45f; tiny < 1; tiny *= 7.3f) {
        expect_angle(-1, tiny);
        expect_angle(-1, -tiny);
        expect_angle(tiny, 1);
        expect_angle(1, std::nextafter(1.0f, 0.0f) - tiny);
    }
}

TEST(Angle, EdgeCases) {
    struct Case {
        float re, im, degrees;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{-0.0f, -0.0f, 0}, Case{-2, 0, 180}, Case{-2, -0.0f, 180},
                          Case{2, -0.0f, 0}, Case{1, 1, 45}, Case{-1, 1, 135}, Case{-1, -1, -135},
                          Case{0, 5, 90}, Case{-0.0f, -5, -90}, Case{INFINITY, INFINITY, 45},
                          Case{-INFINITY, INFINITY, 135}, Case{3, -INFINITY, -90}, Case{INFINITY, -3, 0},
                          Case{-INFINITY, 3, 180}, Case{-INFINITY, -3, 180}}) {
        const float got = angle_degrees(c.re, c.im);
        EXPECT_EQ(got, c.degrees) << c.re << " " << c.im;
        EXPECT_FALSE(got == 0 && std::signbit(got)) << c.re << " " << c.im << ": never -0";
    }
    EXPECT_TRUE(std::isnan(angle_degrees(1, NAN)));
    EXPECT_TRUE(std::signbit(angle_degrees(-NAN, 1)));
}

}  // namespace

namespace {

// The program's own number (the x87 here) and the portable one give the
// same floats, bit for bit.
TEST(Polar, ThePortableNumberGivesTheSameFloats) {
    std::mt19937_64 random(28);
    auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    for (int k = 0; k < 20000; ++k) {
        const float a = spread(random, -40, 38);
        const float b = k % 3 == 0 ? static_cast<float>(random() % 721) - 360.0f : spread(random, -40, 38);
        EXPECT_TRUE(same(complex::magnitude(a, b), complex::magnitude_in<Extended>(a, b))) << a << " " << b;
        EXPECT_TRUE(same(complex::angle_degrees(a, b), complex::angle_degrees_in<Extended>(a, b))) << a << " " << b;
        const complex::Rectangular z = from_polar(a, b), w = complex::from_polar_in<Extended>(a, b);
        EXPECT_TRUE(same(z.re, w.re) && same(z.im, w.im)) << a << "∠" << b;
    }
}

}  // namespace

namespace {

// Returns whether `got` is the double nearest to `exact`, or, where `exact`
// lies within one part in 2^58 of the midpoint between two doubles, the
// other one of them.
bool nearest_double_to(double got, Quad exact) {
    const auto nearest = static_cast<double>(exact);
    if (got == nearest && std::signbit(got) == std::signbit(nearest)) return true;
    if (std::nextafter(nearest, got) != got) return false;
    const Quad midpoint = (static_cast<Quad>(got) + static_cast<Quad>(nearest)) / 2;
    return fabsq(exact - midpoint) <= fabsq(exact) * ldexpq(1, -58);
}

TEST(PolarDoubles, MatchTheReferenceWithinTheirMargin) {
    std::mt19937_64 random(58);
    auto spread_double = [&](double low, double high) {
        const double v = std::pow(10.0, std::uniform_real_distribution<double>(low, high)(random));
        return (random() & 1) != 0 ? -v : v;
    };
    auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    for (int k = 0; k < 20000; ++k) {
        const double m = spread_double(-3, 6);
        const double theta = k % 4 == 0 ? spread_double(-20, 20) : std::uniform_real_distribution<double>(-720, 720)(random);
        const auto z = complex::from_polar(m, theta);
        const SinCos exact = sin_cos_degrees(theta);
        EXPECT_TRUE(nearest_double_to(z.re, m * exact.cos)) << m << "∠" << theta;
        EXPECT_TRUE(nearest_double_to(z.im, m * exact.sin)) << m << "∠" << theta;
        const double re = spread_double(-30, 30), im = spread_double(-30, 30);
        EXPECT_TRUE(nearest_double_to(complex::magnitude(re, im), sqrtq(Quad(re) * re + Quad(im) * im))) << re << " " << im;
        // An angle that rounds to -180 is the same direction, within (-180, 180].
        const Quad angle = atan2q(im, re) * 180 / kPi;
        const double got = complex::angle_degrees(re, im);
        EXPECT_TRUE(nearest_double_to(got, angle) || (got == 180.0 && static_cast<double>(angle) == -180.0))
            << re << " " << im;
        // The portable number gives the same doubles.
        const auto w = complex::from_polar_in<Extended>(m, theta);
        EXPECT_TRUE(same(z.re, w.re) && same(z.im, w.im)) << m << "∠" << theta;
        EXPECT_TRUE(same(complex::angle_degrees(re, im), complex::angle_degrees_in<Extended>(re, im))) << re << " " << im;
    }
    // Multiples of 90 degrees stay exact, with positive zeros.
    const auto quarter = complex::from_polar(10.0, -270.0);
    EXPECT_TRUE(same(quarter.re, 0.0) && quarter.im == 10.0);
}

}  // namespace

namespace {

// Returns the quad of the portable `v`, exactly.
Quad quad_of(Extended v) {
    const Extended::Bits b = v.bits();
    if (b.significand == 0) return 0;
    const Quad magnitude = ldexpq(static_cast<Quad>(b.significand), (b.sign_exponent & 0x7FFF) - 16383 - 63);
    return (b.sign_exponent & 0x8000) != 0 ? -magnitude : magnitude;
}

// Returns a 64-bit angle of random significand, sign and binary exponent
// from `low` to `high`.
Extended random_angle(std::mt19937_64& random, int low, int high) {
    const int exponent = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    return Extended::from_bits((random() & 1) != 0, exponent, random() | (std::uint64_t{1} << 63));
}

// An expression's phasor of 64-bit operands, before its rounding to storage:
// within 2^-60 of the larger part of the exact value, on angles from 2^-70 to
// 2^8000 degrees, and the x87 gives the portable number's bits.
TEST(FromPolarWide, MatchesTheReferenceOnEvery64BitAngle) {
    std::mt19937_64 random(64);
    for (int k = 0; k < 20000; ++k) {
        const Extended theta = random_angle(random, k % 5 == 0 ? -70 : -8, k % 7 == 0 ? 7990 : 70);
        const Extended m = Extended::from_bits(false, static_cast<int>(random() % 20) - 10, random() | (1ull << 63));
        const auto z = complex::from_polar_wide(m, theta);
        const SinCos exact = sin_cos_degrees(quad_of(theta));
        const Quad scale = quad_of(m);
        EXPECT_LE(fabsq(quad_of(z.re) - scale * exact.cos), scale * ldexpq(1, -60)) << k;
        EXPECT_LE(fabsq(quad_of(z.im) - scale * exact.sin), scale * ldexpq(1, -60)) << k;
#if DETCOMPLEJOS_WIDE_IS_X87
        const auto x87 = complex::from_polar_wide(complex::as_wide(m), complex::as_wide(theta));
        EXPECT_EQ(complex::image(x87.re), z.re.bits()) << k;
        EXPECT_EQ(complex::image(x87.im), z.im.bits()) << k;
#endif
    }
}

// Floats and doubles enter it as from_polar takes them: rounded to storage,
// its parts are from_polar's, bit for bit.
TEST(FromPolarWide, GivesFromPolarsPartsForStoredOperands) {
    std::mt19937_64 random(65);
    for (int k = 0; k < 20000; ++k) {
        const float m = spread(random, -3, 6);
        const float theta = k % 2 == 0 ? spread(random, -10, 12) : static_cast<float>(random() % 1441) / 2 - 360;
        const complex::Rectangular z = from_polar(m, theta);
        const auto w = complex::from_polar_wide(Extended(m), Extended(theta));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(z.re), std::bit_cast<std::uint32_t>(w.re.to_float())) << m << "∠" << theta;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(z.im), std::bit_cast<std::uint32_t>(w.im.to_float())) << m << "∠" << theta;
        const double dm = m * 1.0000001, dtheta = theta * 1.0000001;
        const auto zd = from_polar(dm, dtheta);
        const auto wd = complex::from_polar_wide(Extended(dm), Extended(dtheta));
        EXPECT_EQ(zd.re, wd.re.to_double()) << dm << "∠" << dtheta;
        EXPECT_EQ(zd.im, wd.im.to_double()) << dm << "∠" << dtheta;
    }
}

}  // namespace
