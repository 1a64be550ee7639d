// Tokens read as expressions, against a reference of the evaluation rule
// written here in the x87's own 64-bit arithmetic, with its numbers read by
// strtold (correctly rounded to 64 bits by the C library): the program's
// reader on this platform and its portable number must both give the
// reference's floats, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "complex/expression.hpp"
#include "complex/polar.hpp"

#if !defined(__x86_64__) && !defined(__i386__)
#error "this test's reference is the x87: build it on x86 only"
#endif
static_assert(std::numeric_limits<long double>::digits == 64, "long double is the x87's extended format");

namespace {

using complex::Expect;
using complex::Reading;
using complex::Rejection;

// ---------------------------------------------------------------------------
// The reference: pairs of x87 numbers and the rule's operations.

struct C {
    long double re, im;
};

long double number(const char* text) { return std::strtold(text, nullptr); }
const long double kPi = 0xC.90FDAA22168C235p-2L;  // pi to 64 bits, as the x87's fldpi
const C kJ{0.0L, 1.0L};

C operator+(C a, C b) { return {a.re + b.re, a.im + b.im}; }
C operator-(C a, C b) { return {a.re - b.re, a.im - b.im}; }
C operator*(C a, C b) {
    const long double rr = a.re * b.re, ii = a.im * b.im, ri = a.re * b.im, ir = a.im * b.re;
    return {rr - ii, ri + ir};
}
C operator/(C a, C b) {
    const long double bb = b.re * b.re, cc = b.im * b.im;
    const long double n = bb + cc;
    const long double p = a.re * b.re, q = a.im * b.im, r = a.im * b.re, t = a.re * b.im;
    return {(p + q) / n, (r - t) / n};
}
C parallel(C a, C b) { return (a * b) / (a + b); }
C real(long double v) { return {v, 0.0L}; }
C real(const char* text) { return real(number(text)); }


std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Expects `token`, where a real part is expected, to give the whole value
// `value` rounded to floats, on this platform's number and the portable one.
void expect_whole(const std::string& token, C value, const complex::Names& names = {}) {
    for (const Reading& r : {complex::read_token(token, Expect::real_part, names),
                             complex::read_token_portable(token, Expect::real_part, names)}) {
        ASSERT_EQ(r.rejection, Rejection::none) << token;
        EXPECT_EQ(r.entry.kind, complex::Entry::Kind::rectangular) << token;
        EXPECT_EQ(bits(r.entry.first), bits(static_cast<float>(value.re))) << token << " re " << r.entry.first;
        EXPECT_EQ(bits(r.entry.second), bits(static_cast<float>(value.im))) << token << " im " << r.entry.second;
    }
}

// Expects `token` to be a real number `value` rounded to float: a part,
// where a real and where an imaginary part is expected.
void expect_real(const std::string& token, long double value) {
    for (const Expect expect : {Expect::real_part, Expect::imaginary_part})
        for (const Reading& r : {complex::read_token(token, expect, {}),
                                 complex::read_token_portable(token, expect, {})}) {
            ASSERT_EQ(r.rejection, Rejection::none) << token;
            EXPECT_EQ(r.entry.kind, complex::Entry::Kind::part) << token;
            EXPECT_EQ(bits(r.entry.first), bits(static_cast<float>(value))) << token << " " << r.entry.first;
        }
}

// Expects `token` to be rejected for `why` where `expect`ed.
void expect_rejected(const std::string& token, Rejection why, Expect expect = Expect::real_part,
                     const complex::Names& names = {}) {
    EXPECT_EQ(complex::read_token(token, expect, names).rejection, why) << token;
    EXPECT_EQ(complex::read_token_portable(token, expect, names).rejection, why) << token;
}

// ---------------------------------------------------------------------------

TEST(ExactDecimal, IsTheNearest64BitNumber) {
    std::mt19937_64 random(26);
    for (int n = 0; n < 20000; ++n) {
        std::string digits;
        const int length = 1 + static_cast<int>(random() % 40);
        const int point = random() % 2 ? static_cast<int>(random() % length) : -1;
        for (int k = 0; k < length; ++k) {
            if (k == point) digits += '.';
            digits += static_cast<char>('0' + random() % 10);
        }
        const long exponent = static_cast<long>(random() % 1200) - 600;
        const auto v = complex::exact_decimal(digits, exponent);
        ASSERT_TRUE(v) << digits << "e" << exponent;
        const long double reference = number((digits + "e" + std::to_string(exponent)).c_str());
        long double got = 0;
        const complex::Extended::Bits b = v->bits();
        unsigned char bytes[sizeof got] = {};
        std::memcpy(bytes, &b.significand, 8);
        std::memcpy(bytes + 8, &b.sign_exponent, 2);
        std::memcpy(&got, bytes, sizeof got);
        EXPECT_EQ(got, reference) << digits << "e" << exponent;
    }
}

TEST(ExactDecimal, TiesGoToEvenAndTheRangeEnds) {
    // 2^64 + 1 lies halfway between two 64-bit numbers, and so does 2^64 + 3.
    EXPECT_EQ(complex::exact_decimal("18446744073709551617", 0)->bits().significand, std::uint64_t{1} << 63);
    EXPECT_EQ(complex::exact_decimal("18446744073709551619", 0)->bits().significand, (std::uint64_t{1} << 63) | 2);
    EXPECT_TRUE(complex::exact_decimal("1", -2400));
    EXPECT_TRUE(complex::exact_decimal("9.99", 2399));
    EXPECT_FALSE(complex::exact_decimal("1", 2600));
    EXPECT_FALSE(complex::exact_decimal("1", -2600));
    EXPECT_TRUE(complex::exact_decimal("0", 999999)->is_zero());
}

TEST(Expression, GivesTheRulesFloats) {
    const C omega = real("2") * real(kPi) * real("50");
    expect_real("2*pi*50*0.05", (((2.0L * kPi) * 50.0L) * number("0.05")));
    expect_real("1/3", 1.0L / 3.0L);
    expect_real("3+4", 7.0L);
    expect_real("−2−3", -5.0L);
    expect_real("-(2)*-(3)", 6.0L);
    expect_real("4.7k*2", 4700.0L * 2.0L);
    expect_real("2*π", 2.0L * kPi);
    expect_real("1e-30*1e-30*1e35", (number("1e-30") * number("1e-30")) * number("1e35"));
    expect_real("10||15", parallel(real(10.0L), real(15.0L)).re);
    expect_real("1M/3", number("1e6") / 3.0L);
    expect_real("100µ/3", number("1e-4") / 3.0L);
    expect_whole("1/(j*2*pi*50*100u)", real(1.0L) / (kJ * real("2") * real(kPi) * real("50") * real("1e-4")));
    expect_whole("(10+j*2*pi*50*50m)||(1/(j*2*pi*50*100u))",
                 parallel(real("10") + kJ * omega * real("0.05"), real(1.0L) / (kJ * omega * real("1e-4"))));
    expect_whole("(3+4j)*(1-2j)", C{3, 4} * C{1, -2});
    expect_whole("(3+4j)/(1-2j)", C{3, 4} / C{1, -2});
    expect_whole("conj(3+4j)*j", C{3, -4} * kJ);
    expect_whole("-j", C{0.0L, -1.0L});  // a plain form: its real part is +0
    expect_whole("-(j)", C{-0.0L, -1.0L});
    expect_whole("J2.5+I", C{0.0L, 2.5L} + C{0.0L, 1.0L});
    const complex::Rectangular z = complex::from_polar(10.0f, 30.0f);
    expect_whole("(2*5)∠(60/2)", C{z.re, z.im});
    expect_whole("10<30º*2", C{z.re, z.im} * real(2.0L));
    expect_whole("(1+0j)∠-90", C{0.0L, -1.0L});
    complex::Names names;
    names.ans = complex::Value{0.5f, -0.25f};
    names.x[0] = complex::Value{1.25f, 2.0f};
    names.x[1] = complex::Value{-3.0f, 0.125f};
    expect_whole("ANS*conj(x1)", C{0.5L, -0.25L} * C{1.25L, -2.0L}, names);
    expect_whole("x1-X2", C{1.25L, 2.0L} - C{-3.0L, 0.125L}, names);
    // A real name is still a whole value: ans is complex even when its
    // imaginary part is zero.
    names.ans = complex::Value{2.0f, 0.0f};
    expect_whole("ans", C{2.0L, 0.0L}, names);
}

TEST(Expression, PlainFormsAndLonePrefixedNumbersKeepTheirOneRounding) {
    // 0.1 rounded once to float, not through 64 bits.
    expect_whole("0.1+0.2j", C{static_cast<long double>(0.1f), static_cast<long double>(0.2f)});
    expect_real("4.7k", 4700.0L);
    expect_real("100u", static_cast<long double>(1e-4f));
    expect_real("-3.3e-2m", static_cast<long double>(-3.3e-5f));
    expect_real("1.5e2k", 150000.0L);
    // Where an imaginary part is expected, 4j and j4 are still 4.
    for (const char* token : {"4j", "j4"}) {
        const Reading r = complex::read_token(token, Expect::imaginary_part, {});
        EXPECT_EQ(r.entry.kind, complex::Entry::Kind::part) << token;
        EXPECT_EQ(r.entry.first, 4.0f) << token;
    }
}

TEST(Expression, TokensAreReadAsWritten) {
    // Two signs before a prefixed number, as before any number.
    expect_real("--1k", 1000.0L);
    expect_real("-+1k", -1000.0L);
    expect_real("+-1k", -1000.0L);
    expect_real("-+758f", static_cast<long double>(-758e-15f));
    // A prefixed number is its exact decimal value rounded once, whatever
    // its digits alone: just above the tie 2^100 + 2^76, so 2^100 + 2^77.
    expect_real("1267650675786093127411026625536000000000000000f", 0x1.000002p100L);
    // 1 + 2^-24 is a tie between two floats, broken upwards by a last digit
    // beyond 1 000 characters.
    const std::string tie = "1000.000059604644775390625" + std::string(1500, '0');
    expect_real(tie + "m", 1.0L);
    expect_real(tie + "1m", 1.0L + 0x1p-23L);
    // The angle an expression computes enters the conversion unrounded:
    // 36 000 030 has 25 bits.
    const complex::Rectangular z = complex::from_polar(1.0f, 30.0f);
    expect_whole("1∠(360*100000+30)", C{z.re, z.im});
    expect_whole("1∠(360*100000+30)*1", C{z.re, z.im});
    // The limit of an expression counts characters: "+π" is two.
    std::string pis = "1";
    for (int k = 0; k < 499; ++k) pis += "+π";
    long double sum = 1.0L;
    for (int k = 0; k < 499; ++k) sum = sum + kPi;
    expect_real(pis, sum);
    expect_rejected(pis + "+π", Rejection::too_long);
}

TEST(Expression, RejectsWithTheReason) {
    const struct {
        std::string token;
        Rejection why;
    } cases[] = {
        {"2(3+j)", Rejection::missing_times},    {"2pi", Rejection::missing_times},
        {"4kj", Rejection::malformed},           {"(1+2", Rejection::malformed},
        {"1+", Rejection::malformed},            {"*2", Rejection::malformed},
        {"3,5", Rejection::decimal_comma},       {"1+3,5", Rejection::decimal_comma},
        {"abc", Rejection::undefined_name},        {"2*sin(3)", Rejection::unknown_word},
        {"1/0", Rejection::division_by_zero},    {"1/(2-2)", Rejection::division_by_zero},
        {"(1+j)||(-1-j)", Rejection::division_by_zero},
        {"1e2401*1", Rejection::out_of_range},   {"1e-2500+1", Rejection::out_of_range},
        {"1e20*1e20", Rejection::out_of_range},  // beyond float at the end
        {"4.7kk", Rejection::unknown_word},         {"1e39k", Rejection::out_of_range},
        {"(1+j)∠30", Rejection::complex_magnitude}, {"2∠3j", Rejection::complex_angle},
        {"2∠30∠40", Rejection::second_angle},    {"2°", Rejection::degree_without_angle},
        {"(2)º*3", Rejection::degree_without_angle}, {"∠30", Rejection::angle_without_magnitude},
        {"2*<30", Rejection::angle_without_magnitude}, {"ans", Rejection::no_value},
        {"x3*2", Rejection::no_value},           {std::string(101, '(') + "1" + std::string(101, ')'), Rejection::too_deep},
        {"1+" + std::string(999, '1'), Rejection::too_long},
        // A lone number of any length is out of range, not too long.
        {std::string(1001, '9'), Rejection::out_of_range}, {std::string(1200, '9') + "j", Rejection::out_of_range},
    };
    for (const auto& c : cases) expect_rejected(c.token, c.why);
    // An intermediate value beyond 2^8000, brought back at once: rejected on
    // every platform alike.
    std::string huge;
    for (int k = 0; k < 82; ++k) huge += "1e30*";
    expect_rejected(huge + "1e-2400", Rejection::out_of_range);
    // A whole value where an imaginary part is expected.
    for (const char* token : {"1/(j*2)", "10∠30*1", "conj(2)", "3+4J"})
        expect_rejected(token, Rejection::complex_not_a_part, Expect::imaginary_part);
    // The missing name is named as it was written.
    EXPECT_EQ(complex::read_token("2*X2", Expect::real_part, {}).name, "X2");
    // A hundred parentheses are read.
    expect_real(std::string(100, '(') + "1" + std::string(100, ')'), 1.0L);
}

}  // namespace
