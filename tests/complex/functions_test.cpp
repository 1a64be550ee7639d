// The functions of an expression and the tokens that use them, units,
// radians, powers and names, against a reference computed here in 113-bit
// binary128 arithmetic (libquadmath): each function within a few units in
// the last place of 64 bits before the rounding to storage, the x87 giving the
// portable number's bits, and each token's stored doubles the nearest ones.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "complex/expression.hpp"
#include "complex/functions.hpp"
#include "complex/rule.hpp"

namespace {

__extension__ typedef __float128 Quad;
__extension__ typedef __complex128 QuadComplex;

using complex::Expect;
using complex::Extended;
using complex::Rejection;


// Returns the quad of the portable `v`, exactly.
Quad quad_of(Extended v) {
    const Extended::Bits b = v.bits();
    if (b.significand == 0) return (b.sign_exponent & 0x8000) != 0 ? -Quad(0) : Quad(0);
    const Quad magnitude = ldexpq(static_cast<Quad>(b.significand), (b.sign_exponent & 0x7FFF) - 16383 - 63);
    return (b.sign_exponent & 0x8000) != 0 ? -magnitude : magnitude;
}

// Returns the quad nearest to the decimal `text`.
Quad q(const char* text) { return strtoflt128(text, nullptr); }

// Returns `q` rounded to 64 bits, as the x87 holds it.
Quad r64(Quad q) { return static_cast<Quad>(static_cast<long double>(q)); }

// Returns a random 64-bit number, its binary exponent from `low` to `high`.
Extended random_number(std::mt19937_64& random, int low, int high) {
    const int exponent = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    return Extended::from_bits((random() & 1) != 0, exponent, random() | (std::uint64_t{1} << 63));
}

// Expects `got` (re, im) within `ulps` units in the last place of 64 bits
// of the larger part of `exact`.
void expect_within(double ulps, complex::BasicRectangular<Extended> got, QuadComplex exact, const std::string& what) {
    const Quad larger = fmaxq(fabsq(crealq(exact)), fabsq(cimagq(exact)));
    const Quad ulp = larger == 0 ? ldexpq(1, -16000) : ldexpq(1, ilogbq(larger) - 63);
    EXPECT_LE(static_cast<double>(fabsq(quad_of(got.re) - crealq(exact)) / ulp), ulps) << what << " re";
    EXPECT_LE(static_cast<double>(fabsq(quad_of(got.im) - cimagq(exact)) / ulp), ulps) << what << " im";
}

// Expects the x87 to give `portable`'s bits for the same operands.
template <class F>
void expect_x87_alike(F f, Extended re, Extended im, const std::string& what) {
    const auto portable = f(re, im);
    const auto x87 = f(complex::as_wide(re), complex::as_wide(im));
    EXPECT_EQ(complex::image(x87.re), portable.re.bits()) << what;
    EXPECT_EQ(complex::image(x87.im), portable.im.bits()) << what;
}

// sqrt and abs within 2 units in the last place of 64 bits, ln and arg
// within 3, exp within 4: each far inside the 2^-58 that the stored doubles
// need to be the nearest ones.
TEST(Functions, AreWithinAFewUlpOfTheReferenceAndAlikeOnTheX87) {
    std::mt19937_64 random(34);
    for (int k = 0; k < 20000; ++k) {
        const Extended re = random_number(random, k % 4 == 0 ? -200 : -6, k % 4 == 0 ? 200 : 6);
        const Extended im = k % 9 == 0 ? Extended() : random_number(random, -6, k % 5 == 0 ? 50 : 6);
        const Quad a = quad_of(re), b = quad_of(im);
        QuadComplex z;
        __real__ z = a;
        __imag__ z = b;
        const std::string what = std::to_string(static_cast<double>(a)) + " " + std::to_string(static_cast<double>(b));
        const QuadComplex root = csqrtq(z), log = clogq(z);
        expect_within(2, complex::square_root(re, im), root, "sqrt " + what);
        expect_within(3, complex::logarithm(re, im), log, "ln " + what);
        QuadComplex modulus;
        __real__ modulus = cabsq(z);
        __imag__ modulus = 0;
        expect_within(2, {complex::modulus(re, im), Extended()}, modulus, "abs " + what);
        QuadComplex arg;
        __real__ arg = cargq(z) * 180 / acosq(-1);
        __imag__ arg = 0;
        expect_within(3, {complex::angle_wide(re, im, false), Extended()}, arg, "arg " + what);
        expect_x87_alike([](auto x, auto y) { return complex::square_root(x, y); }, re, im, "sqrt " + what);
        expect_x87_alike([](auto x, auto y) { return complex::logarithm(x, y); }, re, im, "ln " + what);
        if (fabsq(a) <= 5546 && fabsq(b) < 1e15) {
            expect_within(4, complex::exponential(re, im), cexpq(z), "exp " + what);
            expect_x87_alike([](auto x, auto y) { return complex::exponential(x, y); }, re, im, "exp " + what);
        }
    }
}

// Returns whether `got` is the double nearest to `exact`, or, where `exact`
// lies within 2^-58 of the larger part `scale` of a midpoint, the other one.
bool nearest_double(double got, Quad exact, Quad scale) {
    const auto nearest = static_cast<double>(exact);
    if (got == nearest && std::signbit(got) == std::signbit(nearest)) return true;
    if (std::nextafter(nearest, got) != got) return false;
    const Quad midpoint = (static_cast<Quad>(got) + static_cast<Quad>(nearest)) / 2;
    return fabsq(exact - midpoint) <= scale * ldexpq(1, -58);
}

const Quad kPi64 = r64(acosq(-1));

// A token where a real part is expected and the exact value it stands for.
struct TokenCase {
    const char* token;
    Quad re, im;
};

// Expects each token to be read, with --double's storage, as the nearest
// doubles to its exact value, and as a whole value where `whole`.
void expect_tokens(std::initializer_list<TokenCase> cases, const complex::BasicNames<double>& names = {}) {
    for (const TokenCase& c : cases) {
        for (const auto& r : {complex::read_token<double>(c.token, Expect::real_part, names),
                              complex::read_token_portable<double>(c.token, Expect::real_part, names)}) {
            ASSERT_EQ(r.rejection, Rejection::none) << c.token;
            const Quad scale = fmaxq(fabsq(c.re), fabsq(c.im));
            EXPECT_TRUE(nearest_double(r.entry.first, c.re, scale)) << c.token << " re " << r.entry.first;
            const double im = r.entry.kind == complex::EntryKind::part ? 0.0 : r.entry.second;
            EXPECT_TRUE(nearest_double(im, c.im, scale) || (c.im == 0 && im == 0)) << c.token << " im " << im;
        }
    }
}

TEST(Tokens, UnitsAreLabelsOnly) {
    expect_tokens({{"100uF", q("1e-4"), 0}, {"4.7kΩ", 4700, 0}, {"4.7kΩ", 4700, 0}, {"50mH", q("0.05"), 0},
                   {"22mH", q("0.022"), 0}, {"10V", 10, 0}, {"2A", 2, 0}, {"1.5kW", 1500, 0}, {"3VA", 3, 0},
                   {"5mvar", q("0.005"), 0}, {"60Hz", 60, 0}, {"20mS", q("0.02"), 0}, {"10ohm", 10, 0}, {"1MΩ", q("1e6"), 0},
                   {"2fF", q("2e-15"), 0}, {"j5Ω", 0, 5}, {"5jΩ", 0, 5}, {"-j6Ω", 0, -6}, {"j2.2kΩ", 0, 2200},
                   {"10Ω+j20Ω", 10, 20}, {"(10Ω)∠30", 10 * cosq(kPi64 / 6), 10 * sinq(kPi64 / 6)}});
    // A label keeps a lone number's one rounding: 100uF is 100u.
    EXPECT_EQ(complex::read_token<float>("100uF", Expect::real_part, {}).entry.first, 1e-4f);
    EXPECT_EQ(complex::read_token<float>("0.1V", Expect::imaginary_part, {}).entry.first, 0.1f);
}

TEST(Tokens, RadiansDegreesFunctionsAndPowers) {
    const Quad third = r64(kPi64 / 3), quarter = r64(kPi64 / 4);
    expect_tokens({
        {"2∠(pi/3)rad", 2 * cosq(third), 2 * sinq(third)},
        {"2∠1.5rad", 2 * cosq(q("1.5")), 2 * sinq(q("1.5"))},
        {"2∠30°", 2 * cosq(acosq(-1) / 6), 2 * sinq(acosq(-1) / 6)},
        {"cis(45)", cosq(acosq(-1) / 4), sinq(acosq(-1) / 4)},
        {"cis(pi/4rad)", cosq(quarter), sinq(quarter)},
        {"cis(-1e6rad)", cosq(-q("1e6")), sinq(-q("1e6"))},
        {"exp(j*pi/3)", cosq(r64(kPi64 / 3)), sinq(r64(kPi64 / 3))},
        {"exp(1+j)", expq(1) * cosq(1), expq(1) * sinq(1)},
        {"exp(-20)", expq(-20), 0},
        {"exp(5545)*exp(-5545)", 1, 0},  // e^5545 just within 2^8000
        {"exp(5540)*exp(-5540)", 1, 0},
        {"sqrt(-4)", 0, 2},
        {"sqrt(-4-0j)", 0, 2},
        {"sqrt(3+4j)", 2, 1},
        {"sqrt(2)", sqrtq(2), 0},
        {"sqrt(-3-4j)", 1, -2},
        {"ln(-1)", 0, kPi64},
        {"ln(j)", 0, kPi64 / 2},
        {"ln(-1-0j)", 0, kPi64},
        {"ln(1.000001)", logq(r64(q("1.000001"))), 0},
        {"ln(1e300)", logq(r64(q("1e300"))), 0},
        {"ln(-3-4j)", logq(5), atan2q(-4, -3)},
        {"abs(3+4j)", 5, 0},
        {"arg(-1)", 180, 0},
        {"arg(-1-0j)", 180, 0},
        {"arg(1-j)", -45, 0},
        {"arg(-1-j)", -135, 0},
        {"arg(j)", 90, 0},
        {"re(3+4j)", 3, 0},
        {"im(3+4j)", 4, 0},
        {"2^3^2", 512, 0},
        {"-2^2", -4, 0},
        {"2^-2", q("0.25"), 0},
        {"(1+j)^8", 16, 0},
        {"(1+j)^-2", 0, -q("0.5")},
        {"(3+4j)^0", 1, 0},
        {"2^64", ldexpq(1, 64), 0},
        {"2^(2*3)", 64, 0},
    });
}

TEST(Tokens, MisplacedPartsAreRejectedWithTheirReason) {
    const struct {
        const char* token;
        Rejection why;
        const char* name;
        const char* next;
    } cases[] = {
        {"2∠pi", Rejection::radians_need_rad, "", ""},
        {"cis(pi/2)", Rejection::radians_need_rad, "", ""},
        {"2∠(pi/3)", Rejection::radians_need_rad, "", ""},
        {"2∠1e20rad", Rejection::out_of_range, "", ""},
        {"Ω5", Rejection::unit_before_number, "", ""},
        {"F5", Rejection::unit_before_number, "F", ""},
        {"5ΩF", Rejection::second_unit, "", ""},
        {"5VAW", Rejection::second_unit, "", ""},
        {"4.7kj", Rejection::malformed, "", ""},
        {"j4j", Rejection::unknown_word, "j", ""},
        {"22mQ", Rejection::unknown_word, "Q", ""},
        {"3Hzz", Rejection::unknown_word, "Hzz", ""},
        {"2pi*60", Rejection::missing_times, "2", "pi"},
        {"2π", Rejection::missing_times, "2", "π"},
        {"3x1", Rejection::missing_times, "3", "x1"},
        {"2(1+j)", Rejection::missing_times, "2", "("},
        {"2sqrt(2)", Rejection::missing_times, "2", "sqrt"},
        {"sin(1)", Rejection::unknown_word, "sin", ""},
        {"e^2", Rejection::unknown_word, "e", ""},
        {"R2", Rejection::undefined_name, "R2", ""},
        {"2^0.5", Rejection::bad_power, "", ""},
        {"2^65", Rejection::bad_power, "", ""},
        {"2^j", Rejection::bad_power, "", ""},
        {"0^-2", Rejection::division_by_zero, "", ""},
        {"ln(0)", Rejection::logarithm_of_zero, "", ""},
        {"exp(6000)", Rejection::out_of_range, "", ""},
        {"exp(5546)*exp(-5546)", Rejection::out_of_range, "", ""},  // beyond 2^8000
        {"exp(5540)/exp(5540)", Rejection::out_of_range, "", ""},   // the divisor's squared modulus
        {"cis(3j)", Rejection::complex_angle, "", ""},
        {"sqrt(4", Rejection::malformed, "", ""},
        {"1rad", Rejection::unknown_word, "rad", ""},
    };
    for (const auto& c : cases) {
        const auto r = complex::read_token(c.token, Expect::real_part, {});
        EXPECT_EQ(r.rejection, c.why) << c.token;
        EXPECT_EQ(r.name, c.name) << c.token;
        EXPECT_EQ(r.next, c.next) << c.token;
        EXPECT_EQ(complex::read_token_portable(c.token, Expect::real_part, {}).rejection, c.why) << c.token;
    }
}

// Returns `names` with the definitions `definitions` ("name=formula"),
// each checked by read_definition.
complex::BasicNames<double> defined(std::initializer_list<const char*> definitions,
                                    complex::BasicNames<double> names = {}) {
    for (const char* token : definitions) {
        const auto d = complex::read_definition<double>(token, names);
        EXPECT_EQ(d.rejection, Rejection::none) << token;
        names.define(d.name, d.formula);
    }
    return names;
}

TEST(Names, KeepTheirFormulasAndEvaluateThemWhereUsed) {
    complex::BasicNames<double> names = defined({"fr=60", "w=2*pi*fr", "ZL=j*w*22mH", "R2=10Ω", "Z=R2+ZL"});
    const Quad w60 = r64(r64(2 * kPi64) * 60);
    const Quad zl60 = r64(w60 * r64(q("0.022")));
    expect_tokens({{"w", static_cast<double>(w60), 0},
                   {"ZL", 0, static_cast<double>(r64(static_cast<double>(w60) * r64(q("0.022"))))},
                   {"Z/2", 5, static_cast<double>(static_cast<double>(zl60)) / 2},
                   {"R2", 10, 0}},
                  names);
    EXPECT_EQ(names.definitions.size(), 5u);
    EXPECT_EQ(names.definitions[2].name, "ZL");
    EXPECT_EQ(names.definitions[2].formula, "j*w*22mH");
    // A name changed changes what uses it; the others stay in their place.
    names = defined({"fr=50"}, names);
    EXPECT_EQ(names.definitions[0].formula, "50");
    const Quad w50 = r64(r64(2 * kPi64) * 50);
    expect_tokens({{"w", static_cast<double>(w50), 0}}, names);
    // A name is a whole value where a real part is expected, and is rounded
    // to storage before it is used: 0.1 is the double 0.1.
    names = defined({"tenth=1/10"}, names);
    const auto r = complex::read_token<double>("tenth*3", Expect::real_part, names);
    EXPECT_EQ(r.entry.kind, complex::EntryKind::rectangular);
    EXPECT_EQ(r.entry.first, static_cast<double>(static_cast<long double>(0.1) * 3));
    // Names are case-sensitive; an angle through a name that reads pi is
    // in degrees as any angle is: only a pi written in the angle asks for rad.
    EXPECT_EQ(complex::read_token<double>("FR", Expect::real_part, names).rejection, Rejection::undefined_name);
    names = defined({"theta=pi/3"}, names);
    EXPECT_EQ(complex::read_token<double>("2∠theta", Expect::real_part, names).rejection, Rejection::none);
    EXPECT_EQ(complex::read_token<double>("2∠thetarad", Expect::real_part, names).rejection,
              Rejection::undefined_name);
    EXPECT_EQ(complex::read_token<double>("2∠(theta)rad", Expect::real_part, names).rejection, Rejection::none);
}

TEST(Names, DefinitionsAreCheckedBeforeTheyAreKept) {
    const complex::BasicNames<double> names = defined({"a=1", "b=a+1", "c=b*2"});
    const struct {
        const char* token;
        Rejection why;
        const char* culprit;
    } cases[] = {
        {"1a=2", Rejection::bad_name, ""},          {"a b=2", Rejection::bad_name, ""},
        {"=2", Rejection::bad_name, ""},            {"abcdefghijklmnopq=1", Rejection::bad_name, ""},
        {"ñ=1", Rejection::bad_name, ""},           {"pi=3", Rejection::reserved_name, "pi"},
        {"PI=3", Rejection::reserved_name, "PI"},   {"j=1", Rejection::reserved_name, "j"},
        {"I=1", Rejection::reserved_name, "I"},     {"ans=1", Rejection::reserved_name, "ans"},
        {"X3=1", Rejection::reserved_name, "X3"},   {"e=2.7", Rejection::reserved_name, "e"},
        {"rad=1", Rejection::reserved_name, "rad"}, {"sqrt=1", Rejection::reserved_name, "sqrt"},
        {"cis=1", Rejection::reserved_name, "cis"}, {"a=a+1", Rejection::cycle, "a"},
        {"a=c", Rejection::cycle, "a"},             {"d=q*2", Rejection::undefined_name, "q"},
        {"d=1/(b-2)", Rejection::division_by_zero, ""}, {"d=", Rejection::malformed, ""},
        {"d=x1", Rejection::no_value, "x1"},
    };
    for (const auto& c : cases) {
        const auto d = complex::read_definition<double>(c.token, names);
        EXPECT_EQ(d.rejection, c.why) << c.token;
        EXPECT_EQ(d.culprit, c.culprit) << c.token;
    }
    // Accepted: a name of 16 characters, another value for a, the value now.
    const auto d = complex::read_definition<double>("Abcdefghij_12345=c+1j", names);
    EXPECT_EQ(d.rejection, Rejection::none);
    EXPECT_EQ(d.name, "Abcdefghij_12345");
    EXPECT_EQ(d.formula, "c+1j");
    EXPECT_EQ(d.value, (complex::BasicValue<double>{4, 1}));
    EXPECT_EQ(complex::read_definition<double>("a=7", names).value, (complex::BasicValue<double>{7, 0}));
    // At most 64 names; a name already defined may still change.
    complex::BasicNames<double> full;
    for (int k = 0; k < 64; ++k) full.define("n" + std::to_string(k), "1");
    EXPECT_EQ(complex::read_definition<double>("q=1", full).rejection, Rejection::too_many_names);
    EXPECT_EQ(complex::read_definition<double>("n5=2", full).rejection, Rejection::none);
}

TEST(Names, AChainOfSixtyFourIsEvaluatedOnceAName) {
    // Each name reads the one before twice: without evaluating each once,
    // 2^63 evaluations.
    complex::BasicNames<double> names;
    names.define("n0", "1");
    for (int k = 1; k < 64; ++k)
        names.define("n" + std::to_string(k), "(n" + std::to_string(k - 1) + "+n" + std::to_string(k - 1) + ")/2");
    const auto r = complex::read_token<double>("n63", Expect::real_part, names);
    EXPECT_EQ(r.rejection, Rejection::none);
    EXPECT_EQ(r.entry.first, 1.0);
}

}  // namespace
